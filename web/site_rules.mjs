// How the browser build's site must be served, in one place: the project's
// server (serve.mjs) follows these rules, and make_site.mjs writes them as an
// nginx configuration for a typical static host. README.md gives the same.
//
//  - Each file is served as its precompressed copy beside it (FILE.br, else
//    FILE.gz) when the request accepts that encoding, with Content-Encoding
//    and "Vary: Accept-Encoding".
//  - Types: below; the game's module must be application/wasm (browsers
//    compile nothing else) and the manifest application/manifest+json.
//  - Cache: the game's content-hashed files (deflect.<12 hex>.js, .wasm,
//    .data, .ogg) never change under their name: kept a year, immutable. Every
//    other file (the page, the service worker, the manifest, the icons) is
//    asked for again on each use (no-cache, answered 304 when unchanged), so
//    a deploy is seen on the next load.

export const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ogg': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
};

export const kHashedFile = /(^|\/)deflect\.[0-9a-f]{12}\.(js|wasm|data|ogg)$/;
export const kImmutable = 'public, max-age=31536000, immutable';
export const kRevalidate = 'no-cache';

export function CacheControl(path) {
  return kHashedFile.test(path) ? kImmutable : kRevalidate;
}

// The encodings in the order they are preferred.
export const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header allows (q=0 refuses one).
export function AcceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The same rules for nginx (Debian's nginx with libnginx-mod-http-brotli-static),
// to include inside a server block whose root is the site folder.
export function NginxRules() {
  const types = Object.entries(kTypes).map(([ext, type]) => `  ${type.split(';')[0]} ${ext.slice(1)};`).join('\n');
  return `# Deflect's site: how a host serves it (written by ./dev web; the rules are in README.md).
# Include inside a server block whose root is the site folder; needs the
# brotli_static module (Debian: libnginx-mod-http-brotli-static).
types {
${types}
}
default_type application/octet-stream;
charset utf-8;
charset_types text/html text/javascript application/manifest+json application/json;
brotli_static on;
gzip_static on;
gzip_vary on;
location ~ "${kHashedFile.source.replace('(^|\\/)', '/(.*/)?').replace('$', '$')}" {
  add_header Cache-Control "${kImmutable}" always;
}
location / {
  add_header Cache-Control "${kRevalidate}" always;
}
`;
}
