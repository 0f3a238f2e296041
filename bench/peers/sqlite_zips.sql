-- California's ZIP codes: returns over all bands and the bands present.
SELECT zipcode, SUM(n1), COUNT(*) FROM soi
WHERE state = 'CA' AND zipcode NOT IN ('0', '00000', '99999')
GROUP BY zipcode ORDER BY CAST(zipcode AS INTEGER);
