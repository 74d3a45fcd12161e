# Reads hyperfine's CSV files of a benchmark's rounds, one file a round, in
# any order (command,mean,stddev,median,...): mediana[r, command] is the
# command's median time in round r, and rounds how many rounds were read.
# The program given with the next -f prints from its END, through
# dei_round.
BEGIN { FS = "," }
FNR == 1 { ++rounds; next }
{ mediana[rounds, $1] = $4 }

# The median of v[1..rounds], a value a round. v is left sorted: v[1] is
# the lowest, v[rounds] the highest.
function dei_round(v,    i, j, t) {
  for (i = 2; i <= rounds; ++i)
    for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  return v[int((rounds + 1) / 2)]
}
