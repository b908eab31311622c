-- The whole store at a glance: events, players (installs), sessions, and the days they span.
SELECT count(*) AS events,
       count(DISTINCT install) AS installs,
       count(DISTINCT session) AS sessions,
       min(day) AS first_day,
       max(day) AS last_day
FROM events_unique
