-- Events the devices had to drop before they could send them (a full queue, a refused batch),
-- as each batch reported them.
SELECT count(DISTINCT install) AS installs,
       coalesce(sum(dropped), 0) AS dropped_events
FROM drops_unique
WHERE dropped > 0
