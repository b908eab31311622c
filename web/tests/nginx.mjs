// Debian's nginx serving a site folder on loopback, for the browser tests:
// a configuration of its own (the shipped rules, SITE_DIR.nginx.conf, inside
// a server block on 127.0.0.1), in the foreground as a child of the test,
// stopped by the test. Needs the nginx and libnginx-mod-http-brotli-static
// packages (./dev installs them with the browser build's packages).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const kNginx = '/usr/sbin/nginx';
const kBrotli = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

function FreePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// Resolves to { port, origin, stop() } once nginx answers. `root` is the
// folder served; `rules` the shipped configuration to include.
export async function StartNginx(root, rules) {
  for (const file of [kNginx, kBrotli]) {
    if (!existsSync(file)) throw new Error(`${file} is missing: install Debian's nginx and libnginx-mod-http-brotli-static (./dev test does)`);
  }
  const dir = mkdtempSync(join(tmpdir(), 'deflect-nginx-'));
  const port = await FreePort();
  writeFileSync(join(dir, 'nginx.conf'), `load_module ${kBrotli};
daemon off;
master_process off;
worker_processes 1;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log warn;
events { worker_connections 64; }
http {
  access_log ${dir}/access.log;
  client_body_temp_path ${dir}/body;
  proxy_temp_path ${dir}/proxy;
  fastcgi_temp_path ${dir}/fastcgi;
  uwsgi_temp_path ${dir}/uwsgi;
  scgi_temp_path ${dir}/scgi;
  sendfile on;
  server {
    listen 127.0.0.1:${port};
    root ${resolve(root)};
    index index.html;
    include ${resolve(rules)};
  }
}
`);
  const child = spawn(kNginx, ['-p', dir, '-c', join(dir, 'nginx.conf')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((done) => child.once('exit', done));
  const stop = async () => {
    if (child.exitCode === null) child.kill('SIGTERM');
    await exited;
    rmSync(dir, { recursive: true, force: true });
  };
  const origin = `http://127.0.0.1:${port}`;
  for (let attempt = 0; ; ++attempt) {
    const up = await new Promise((done) => {
      request(`${origin}/`, { method: 'HEAD' }, (response) => { response.resume(); done(true); })
        .once('error', () => done(false)).end();
    });
    if (up) break;
    if (child.exitCode !== null || attempt > 200) {
      await stop();
      throw new Error(`nginx did not start: ${errors}`);
    }
    await new Promise((done) => setTimeout(done, 25));
  }
  return { port, origin, stop, log: () => join(dir, 'access.log') };
}
