-- Every ZIP code of the country by AGI per return over all six bands, top 10.
SELECT state, zipcode, SUM(a00100) * 1000.0 / SUM(n1) AS per_return FROM soi
WHERE zipcode NOT IN ('0', '00000', '99999')
GROUP BY state, zipcode HAVING COUNT(*) = 6 AND SUM(n1) > 0
ORDER BY per_return DESC LIMIT 10;
