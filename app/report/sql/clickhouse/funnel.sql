-- The level funnel, grouped three ways; the columns and their meaning are those of
-- sqlite/funnel.sql. Written for ClickHouse 18.16: no window functions, JOIN with USING,
-- the three groupings made by ARRAY JOIN, per-player facts kept in arrays.
SELECT kind, grp AS name, min(group_sort) AS sort,
       countIf(player_starts > 0) AS players,
       sum(player_starts) AS starts,
       sum(player_finishes) AS finishes,
       sum(player_wins) AS wins,
       countIf(first_win > 0) AS winners,
       if(countIf(first_win > 0) = 0, '', toString(avgIf(player_tries, first_win > 0))) AS tries_to_first_win,
       if(sum(player_wins) = 0, '', toString(quantileExactArray(0.5)(win_times))) AS median_win_time,
       sum(player_churned) AS churned
FROM (
    SELECT kind, grp, install, min(event_sort) AS group_sort,
           countIf(name = 'level_start') AS player_starts,
           countIf(name = 'level_finish') AS player_finishes,
           countIf(name = 'level_finish' AND result = 'win') AS player_wins,
           minIf(seq, name = 'level_finish' AND result = 'win') AS first_win,
           arrayCount(s -> s <= first_win, groupArrayIf(seq, name = 'level_start')) AS player_tries,
           groupArrayIf(time, name = 'level_finish' AND result = 'win') AS win_times,
           max(name = 'level_start' AND seq = last_start) AS player_churned
    FROM (
        SELECT install, seq, name, result, time, last_start,
               tupleElement(g, 1) AS kind, tupleElement(g, 2) AS grp, tupleElement(g, 3) AS event_sort
        FROM (
            SELECT install, seq, name, result, time, level_name, level_loop, level_random, last_start,
                   if(location = '', '(not in the catalogue)', location) AS level_location,
                   if(location = '', toInt64(1000000), position) AS level_position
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
        ARRAY JOIN [('level', level_name, level_position),
                    ('location', level_location, level_position),
                    ('cycle', concat('cycle ', toString(level_loop), if(level_random = 1, ', random order', '')),
                     toInt64(level_loop * 2 + level_random))] AS g
    )
    GROUP BY kind, grp, install
)
GROUP BY kind, grp
ORDER BY kind, sort, name
