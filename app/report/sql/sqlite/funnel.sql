-- The level funnel, grouped three ways: kind 'level' (each level scene), 'location' (the
-- catalogue's location of the level) and 'cycle' (level_loop, and whether the cycle plays the
-- catalogue in a random order). Per group:
--   players            installs that started it
--   starts, finishes, wins
--   winners            installs that won it
--   tries_to_first_win the mean, over winners, of their starts up to and including the first win
--   median_win_time    the median "time" of the winning plays (the middle one, or the upper of two)
--   churned            installs whose latest start so far is in this group
-- `sort` orders the groups: the catalogue's order for levels and locations, cycles by number.
WITH e AS (
    SELECT u.install, u.seq, u.name, u.result, u.time, u.level_name, u.level_loop, u.level_random,
           coalesce(c.location, '(not in the catalogue)') AS location,
           coalesce(c.position, 1000000) AS position,
           max(CASE WHEN u.name = 'level_start' THEN u.seq END) OVER (PARTITION BY u.install) AS last_start
    FROM events_unique AS u
    LEFT JOIN level_catalogue AS c ON c.level_name = u.level_name
),
g AS (
    SELECT 'level' AS kind, level_name AS grp, position AS sort, * FROM e
    UNION ALL
    SELECT 'location', location, position, * FROM e
    UNION ALL
    SELECT 'cycle', 'cycle ' || level_loop || CASE WHEN level_random THEN ', random order' ELSE '' END,
           level_loop * 2 + level_random, * FROM e
),
r AS (
    SELECT *,
           sum(name = 'level_start') OVER (PARTITION BY kind, grp, install ORDER BY seq) AS starts_so_far,
           name = 'level_finish' AND result = 'win' AS win
    FROM g
),
per_player AS (
    SELECT kind, grp, install, min(sort) AS sort,
           sum(name = 'level_start') AS starts,
           sum(name = 'level_finish') AS finishes,
           sum(win) AS wins,
           min(CASE WHEN win THEN starts_so_far END) AS tries,
           max(name = 'level_start' AND seq = last_start) AS churned
    FROM r
    GROUP BY kind, grp, install
),
win_times AS (
    SELECT kind, grp, time,
           row_number() OVER (PARTITION BY kind, grp ORDER BY time) - 1 AS i,
           count(*) OVER (PARTITION BY kind, grp) AS n
    FROM g
    WHERE name = 'level_finish' AND result = 'win'
),
medians AS (
    SELECT kind, grp, time AS median_win_time FROM win_times WHERE i = n / 2
)
SELECT p.kind AS kind, p.grp AS name, min(p.sort) AS sort,
       sum(p.starts > 0) AS players,
       sum(p.starts) AS starts,
       sum(p.finishes) AS finishes,
       sum(p.wins) AS wins,
       sum(p.tries IS NOT NULL) AS winners,
       avg(p.tries) AS tries_to_first_win,
       m.median_win_time AS median_win_time,
       sum(p.churned) AS churned
FROM per_player AS p
LEFT JOIN medians AS m ON m.kind = p.kind AND m.grp = p.grp
GROUP BY p.kind, p.grp
ORDER BY kind, sort, name
