# The two state-total places, six bands, salaries and wages amount, from the
# published CSV in one pass: awk -f answer.awk CSV
BEGIN { FS = "," }
NR == 1 {
    for (i = 1; i <= NF; i++) column[tolower($i)] = i
    next
}
($column["state"] == "CA" || $column["state"] == "TX") && $column["zipcode"] + 0 == 0 {
    printf "%s %s %.0f\n", $column["state"], $column["agi_stub"], $column["a00200"] * 1000
}
