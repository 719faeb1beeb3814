# Reference values of the Taguchi analysis, computed from the formulas with tapply.
#   Rscript tests/doe/taguchi/taguchi_analysis_r.R
# L9: the published moisture-content example (an L9 inner array, factors A-D in columns 1-4, four
# outer-array replications per run, target 20). L18: the published L18 layout (factors A-H in
# columns 1-8) with three replications per run. Dynamic: the L9 runs at signal levels 1, 2, 3
# (the first three replications of each run, one per signal level, and the fourth again at 3).
L9 <- matrix(c(1,1,1,1, 1,2,2,2, 1,3,3,3, 2,1,2,3, 2,2,3,1, 2,3,1,2, 3,1,3,2, 3,2,1,3, 3,3,2,1),
             ncol = 4, byrow = TRUE)
y9 <- matrix(c(18.5,21.2,20.5,19.3, 16.8,17.3,20.9,18.5, 21.1,21.8,20.6,19.4, 20.2,17.7,19.8,20.8,
               16.2,21.5,21.2,21.4, 18.3,18.5,17.8,17.2, 20.6,21.4,16.8,19.5, 17.5,20.0,21.0,20.4,
               20.4,18.8,19.6,18.3), ncol = 4, byrow = TRUE)
L18 <- matrix(c(1,1,1,1,1,1,1,1, 1,1,2,2,2,2,2,2, 1,1,3,3,3,3,3,3, 1,2,1,1,2,2,3,3, 1,2,2,2,3,3,1,1,
                1,2,3,3,1,1,2,2, 1,3,1,2,1,3,2,3, 1,3,2,3,2,1,3,1, 1,3,3,1,3,2,1,2, 2,1,1,3,3,2,2,1,
                2,1,2,1,1,3,3,2, 2,1,3,2,2,1,1,3, 2,2,1,2,3,1,3,2, 2,2,2,3,1,2,1,3, 2,2,3,1,2,3,2,1,
                2,3,1,3,2,3,1,2, 2,3,2,1,3,1,2,3, 2,3,3,2,1,2,3,1), ncol = 8, byrow = TRUE)
y18 <- matrix(c(2.13,2.37,2.21, 1.82,1.95,1.77, 2.44,2.61,2.50, 1.65,1.92,1.71, 2.05,2.11,1.98,
                2.71,2.58,2.66, 1.93,2.20,2.04, 2.36,2.29,2.47, 1.74,1.69,1.88, 2.52,2.40,2.61,
                2.01,2.16,1.95, 1.88,1.79,2.02, 2.27,2.35,2.19, 1.61,1.83,1.70, 2.49,2.57,2.38,
                2.12,1.97,2.08, 2.30,2.44,2.26, 1.79,1.91,1.85), ncol = 3, byrow = TRUE)
sn <- function(y, kind) switch(kind,
  larger = -10 * log10(mean(1 / y^2)), smaller = -10 * log10(mean(y^2)),
  nominal1 = -10 * log10(var(y)), nominal2 = 10 * log10(mean(y)^2 / var(y)))
fmt <- function(v) paste(sprintf("%.10g", v), collapse = ", ")
emit <- function(name, v) cat(sprintf("    {\"%s\", {%s}},\n", name, fmt(v)))
table_of <- function(design, stat) {
  out <- c()
  for (j in seq_len(ncol(design))) {
    m <- tapply(stat, design[, j], mean)
    out <- c(out, m, max(m) - min(m))
  }
  out
}
for (case in list(list("L9", L9, y9), list("L18", L18, y18))) {
  name <- case[[1]]; design <- case[[2]]; y <- case[[3]]
  for (kind in c("larger", "smaller", "nominal1", "nominal2")) {
    s <- apply(y, 1, sn, kind = kind)
    emit(paste(name, kind, "runs"), s)
    emit(paste(name, kind, "table"), table_of(design, s))
  }
  means <- apply(y, 1, mean); sds <- apply(y, 1, sd)
  emit(paste(name, "mean runs"), means)
  emit(paste(name, "mean table"), table_of(design, means))
  emit(paste(name, "stdev runs"), sds)
  emit(paste(name, "stdev table"), table_of(design, sds))
  emit(paste(name, "lnstdev runs"), log(sds))
  emit(paste(name, "cv runs"), sds / means)
}
# Dynamic: run i has pairs (1, y[i,1]), (2, y[i,2]), (3, y[i,3]), (3, y[i,4]).
M <- c(1, 2, 3, 3)
dyn <- function(ref) {
  t(sapply(seq_len(9), function(i) {
    y <- y9[i, ]
    if (ref) {
      b <- sum((M - 0) * (y - 0)) / sum((M - 0)^2); a <- 0; df <- length(y) - 1
    } else {
      f <- lm(y ~ M); a <- coef(f)[[1]]; b <- coef(f)[[2]]; df <- length(y) - 2
    }
    mse <- sum((y - a - b * M)^2) / df
    c(b, a, sqrt(mse), 10 * log10(b^2 / mse))
  }))
}
for (ref in c(TRUE, FALSE)) {
  d <- dyn(ref)
  tag <- if (ref) "dynamic ref" else "dynamic noref"
  emit(paste(tag, "slope runs"), d[, 1])
  emit(paste(tag, "intercept runs"), d[, 2])
  emit(paste(tag, "rmse runs"), d[, 3])
  emit(paste(tag, "sn runs"), d[, 4])
  emit(paste(tag, "sn table"), table_of(L9, d[, 4]))
  emit(paste(tag, "slope table"), table_of(L9, d[, 1]))
}
