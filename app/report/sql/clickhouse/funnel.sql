-- The level funnel, grouped three ways; the columns and their meaning are those of
-- sqlite/funnel.sql. Written for ClickHouse 18.16: no window functions, JOIN with USING,
-- the three groupings made by ARRAY JOIN, per-player facts kept in arrays.
SELECT kind, grp AS name, min(sort) AS sort,
       countIf(starts > 0) AS players,
       sum(starts) AS starts,
       sum(finishes) AS finishes,
       sum(wins) AS wins,
       countIf(first_win > 0) AS winners,
       if(countIf(first_win > 0) = 0, '', toString(avgIf(tries, first_win > 0))) AS tries_to_first_win,
       if(sum(wins) = 0, '', toString(quantileExactArray(0.5)(win_times))) AS median_win_time,
       sum(churned) AS churned
FROM (
    SELECT kind, grp, install, min(sort) AS sort,
           countIf(name = 'level_start') AS starts,
           countIf(name = 'level_finish') AS finishes,
           countIf(name = 'level_finish' AND result = 'win') AS wins,
           minIf(seq, name = 'level_finish' AND result = 'win') AS first_win,
           arrayCount(s -> s <= first_win, groupArrayIf(seq, name = 'level_start')) AS tries,
           groupArrayIf(time, name = 'level_finish' AND result = 'win') AS win_times,
           max(name = 'level_start' AND seq = last_start) AS churned
    FROM (
        SELECT install, seq, name, result, time, last_start,
               tupleElement(g, 1) AS kind, tupleElement(g, 2) AS grp, tupleElement(g, 3) AS sort
        FROM (
            SELECT install, seq, name, result, time, level_name, level_loop, level_random, last_start,
                   if(location = '', '(not in the catalogue)', location) AS location,
                   if(location = '', toInt64(1000000), position) AS position
            FROM (
                SELECT install, seq, name, result, time, level_name, level_loop, level_random, last_start
                FROM events_unique
                ANY LEFT JOIN (
                    SELECT install, maxIf(seq, name = 'level_start') AS last_start
                    FROM events_unique
                    GROUP BY install
                ) USING install
            )
            ANY LEFT JOIN level_catalogue USING level_name
        )
        ARRAY JOIN [('level', level_name, position),
                    ('location', location, position),
                    ('cycle', concat('cycle ', toString(level_loop), if(level_random = 1, ', random order', '')),
                     toInt64(level_loop * 2 + level_random))] AS g
    )
    GROUP BY kind, grp, install
)
GROUP BY kind, grp
ORDER BY kind, sort, name
