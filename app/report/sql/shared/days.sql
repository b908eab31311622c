-- Per day: the installs and sessions that sent events, and the installs seen for the first time.
SELECT d.day AS day, d.installs AS installs, d.sessions AS sessions, d.events AS events,
       coalesce(f.new_installs, 0) AS new_installs
FROM (
    SELECT day, count(DISTINCT install) AS installs, count(DISTINCT session) AS sessions, count(*) AS events
    FROM events_unique
    GROUP BY day
) AS d
LEFT JOIN (
    SELECT first_day AS day, count(*) AS new_installs
    FROM (SELECT install, min(day) AS first_day FROM events_unique GROUP BY install) AS firsts
    GROUP BY first_day
) AS f USING (day)
ORDER BY day
