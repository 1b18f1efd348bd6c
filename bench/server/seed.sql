-- Fills a tabby-server database (schema already made by the server) with :players ranked
-- players on the "Default" statistic, straight in SQL so a million takes seconds.
BEGIN;
INSERT OR IGNORE INTO statistics (name) VALUES ('Default');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :players)
INSERT INTO players (id, display_name, avatar_url, country, created_at)
SELECT printf('B%015X', i), 'player ' || i, 'https://pics.test/' || i || '.png', 'VN', 0 FROM n;
INSERT INTO statistic_values (statistic, player, value, reached_seq, updated_at)
SELECT (SELECT id FROM statistics WHERE name = 'Default'), key, abs(random()) % 100000, key, 0 FROM players
WHERE id LIKE 'B%';
COMMIT;
