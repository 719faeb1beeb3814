# Alias groups of the 16-run design of 7 factors with the catalogue's generators E = ABD, F = ABC,
# G = ACD, up to three-factor interactions, for alias_structure_test.cpp: terms whose columns are
# equal or opposite on the 16 runs form one group ("I" stands for the mean).
d <- expand.grid(A = c(-1, 1), B = c(-1, 1), C = c(-1, 1), D = c(-1, 1))
d$E <- d$A * d$B * d$D
d$F <- d$A * d$B * d$C
d$G <- d$A * d$C * d$D
f <- names(d)
terms <- c(list("I"), unlist(lapply(1:3, function(k) combn(f, k, paste, collapse = "")), recursive = FALSE))
col <- function(t) if (t == "I") rep(1, 16) else Reduce(`*`, d[strsplit(t, "")[[1]]])
key <- function(t) { x <- col(t); if (x[1] < 0) x <- -x; paste(x, collapse = "") }
groups <- split(unlist(terms), sapply(terms, key))
for (g in groups) cat(paste(sort(g), collapse = " "), "\n")
