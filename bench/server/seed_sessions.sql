-- After seed.sql: one session that has not expired for every seeded player (from long
-- ago, so the new logins' keys still come after them), and a device id for every
-- thousandth player (seed-device-1 for the 1,000th, and so on), so logins by those device
-- ids reach players spread over the whole table.
BEGIN;
INSERT INTO sessions (issued_at, token_hash, player, expires_at)
SELECT key, randomblob(32), key, 9000000000000000 FROM players WHERE id LIKE 'B%';
INSERT INTO identities (kind, identity, player, linked_at)
SELECT 0, 'seed-device-' || (key / 1000), key, 0 FROM players WHERE id LIKE 'B%' AND key % 1000 = 0;
COMMIT;
