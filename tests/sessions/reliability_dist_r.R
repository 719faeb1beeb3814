# Reference values of the distribution analysis transcripts (reliability_dist_*.ksx), from R's
# survival data sets. Writes the data files of tests/sessions/data and prints the values quoted
# in the transcripts' comments. Run: Rscript tests/sessions/reliability_dist_r.R (from the
# repository's top folder).
library(survival)
out <- "tests/sessions/data"
lung2 <- data.frame(time = lung$time, status = lung$status - 1, sex = lung$sex)
write.table(lung2, file.path(out, "dist_lung.dat"), row.names = FALSE, col.names = FALSE)
ovar <- data.frame(ovarian$futime, ovarian$fustat, ovarian$rx)
write.table(ovar, file.path(out, "dist_ovarian.dat"), row.names = FALSE, col.names = FALSE)

# lung grouped into 100-day intervals: failures before 100 left-censored at 100, other failures
# interval-censored, censored patients right-censored at their time
st <- lung2$status; tm <- lung2$time
s <- ifelse(st == 1, 100 * floor(tm / 100), tm)
e <- ifelse(st == 1, 100 * floor(tm / 100) + 100, NA)
left <- st == 1 & tm < 100
s[left] <- NA; e[left] <- 100
write.table(data.frame(ifelse(is.na(s), "*", s), ifelse(is.na(e), "*", e)),
            file.path(out, "dist_lung_interval.dat"), row.names = FALSE, col.names = FALSE, quote = FALSE)

# The actuarial table of right-censored times with endpoints t (the last Inf for an open end).
lifetab <- function(time, status, t) {
  J <- length(t) - 1
  idx <- findInterval(time, t)
  d <- tabulate(idx[status == 1], J); c <- tabulate(idx[status == 0], J)
  n <- length(time) - c(0, cumsum(d + c))[1:J]
  np <- n - c / 2; q <- d / np; p <- 1 - q
  S <- c(1, cumprod(p)); G <- c(0, cumsum(q / (np * p)))
  w <- diff(t); f <- q * S[1:J] / w
  h <- 2 * q / ((1 + p) * w)
  tab <- data.frame(lo = t[1:J], hi = t[-1], n, d, c, q, seq = sqrt(q * p / np), S = S[-1],
                    seS = (S * sqrt(G))[-1], h, seh = h * sqrt((1 - (w * h / 2)^2) / (q * np)),
                    f, sef = f * sqrt(p / (q * np) + G[1:J]))
  # median residual lifetime from each endpoint
  r <- se <- rep(NA, J)
  for (k in 1:J) {
    half <- S[k] / 2; i <- which(S <= half & S > 0)[1]
    if (is.na(i) || i > J + 1 || !is.finite(t[i])) break
    r[k] <- (t[i - 1] - t[k]) + (S[i - 1] - half) * w[i - 1] / (S[i - 1] - S[i])
    se[k] <- S[k] / (2 * f[i - 1] * sqrt(np[k]))
  }
  tab$residual <- r; tab$residualSe <- se
  tab
}
cat("actuarial, lung, endpoints 0 200 ... 1000 and an open end\n")
print(format(lifetab(tm, st, c(0, 200, 400, 600, 800, 1000, Inf)), digits = 7), row.names = FALSE)
cat("actuarial, lung by sex, endpoints 0 250 500 750 and an open end\n")
for (g in 1:2) print(format(lifetab(tm[lung2$sex == g], st[lung2$sex == g], c(0, 250, 500, 750, Inf)),
                            digits = 7), row.names = FALSE)
cat("log-rank by sex\n"); print(survdiff(Surv(time, status) ~ sex, lung2))
# The weighted log-rank statistic of two groups: weight 1 (log-rank) or the number at risk
# (Gehan/Breslow, the Wilcoxon form).
weighted <- function(time, status, group, gehan) {
  tt <- sort(unique(time[status == 1])); U <- 0; V <- 0
  for (t in tt) {
    n1 <- sum(time >= t & group == 1); N <- sum(time >= t)
    d1 <- sum(time == t & status == 1 & group == 1); D <- sum(time == t & status == 1)
    w <- if (gehan) N else 1
    U <- U + w * (d1 - D * n1 / N)
    if (N > 1) V <- V + w^2 * (N - D) * D * n1 * (N - n1) / ((N - 1) * N^2)
  }
  c(U = U, V = V, chisq = U^2 / V, p = pchisq(U^2 / V, 1, lower.tail = FALSE))
}
cat("lung by sex: log-rank and Gehan/Breslow\n")
print(weighted(tm, st, lung2$sex, FALSE), digits = 10)
print(weighted(tm, st, lung2$sex, TRUE), digits = 10)
