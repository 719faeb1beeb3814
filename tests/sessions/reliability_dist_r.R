# Reference values of the distribution analysis transcripts (reliability_dist_*.ksx), from R's
# survival data sets. Writes the data files of tests/sessions/data and prints the values quoted
# in the transcripts' comments. Run: Rscript tests/sessions/reliability_dist_r.R (from the
# repository's top folder).
library(survival)
out <- "tests/sessions/data"
lung2 <- data.frame(time = lung$time, status = lung$status - 1, sex = lung$sex)
write.table(lung2, file.path(out, "dist_lung.dat"), row.names = FALSE, col.names = FALSE)
write.table(data.frame(aml$time, aml$status, as.integer(aml$x)), file.path(out, "dist_aml.dat"),
            row.names = FALSE, col.names = FALSE)
ovar <- data.frame(ovarian$futime, ovarian$fustat, ovarian$rx)
write.table(ovar, file.path(out, "dist_ovarian.dat"), row.names = FALSE, col.names = FALSE)

# lung grouped into 100-day intervals: failures before 100 left-censored at 100, other failures
# interval-censored, censored patients right-censored at their time
st <- lung2$status; tm <- lung2$time
si <- ifelse(st == 1, 100 * floor(tm / 100), tm)
ei <- ifelse(st == 1, 100 * floor(tm / 100) + 100, NA)
left <- st == 1 & tm < 100
si[left] <- NA; ei[left] <- 100
write.table(data.frame(ifelse(is.na(si), "*", si), ifelse(is.na(ei), "*", ei)),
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

# Weibull fits of aml's two maintenance groups, separately and with a common shape, and the
# Bonferroni intervals of the parameter tests (on mu = log scale and log sigma, sigma = 1/shape).
cat("aml by group, separate Weibull fits\n")
fits <- lapply(1:2, function(g) survreg(Surv(time, status) ~ 1, aml, subset = as.integer(x) == g))
for (f in fits) print(c(scale = exp(coef(f)), shape = 1 / f$scale, se.mu = sqrt(vcov(f)[1, 1]),
                        se.logsigma = sqrt(vcov(f)[2, 2]), cov = vcov(f)[1, 2], loglik = f$loglik[1]), digits = 10)
z4 <- qnorm(1 - 0.05 / (4 * 2)); z2 <- qnorm(1 - 0.05 / (2 * 2))
cat("values, g = 4: shape and scale limits\n")
for (f in fits) {
  ls <- log(f$scale); se <- sqrt(vcov(f)[2, 2]); mu <- coef(f); sm <- sqrt(vcov(f)[1, 1])
  print(c(shape = 1 / f$scale, lo = exp(-(ls + z4 * se)), hi = exp(-(ls - z4 * se)),
          scale = exp(mu), lo = exp(mu - z4 * sm), hi = exp(mu + z4 * sm)), digits = 7)
}
cat("equality, g = 2: shape ratio 2/1 and scale ratio 2/1\n")
d.ls <- log(fits[[2]]$scale) - log(fits[[1]]$scale); se.ls <- sqrt(vcov(fits[[1]])[2, 2] + vcov(fits[[2]])[2, 2])
d.mu <- coef(fits[[2]]) - coef(fits[[1]]); se.mu <- sqrt(vcov(fits[[1]])[1, 1] + vcov(fits[[2]])[1, 1])
print(c(shape = exp(-d.ls), lo = exp(-(d.ls + z2 * se.ls)), hi = exp(-(d.ls - z2 * se.ls)),
        scale = exp(d.mu), lo = exp(d.mu - z2 * se.mu), hi = exp(d.mu + z2 * se.mu)), digits = 7)
cat("aml, common shape (survreg with the group as a factor)\n")
fc <- survreg(Surv(time, status) ~ x, aml)
print(c(shape = 1 / fc$scale, scale1 = exp(coef(fc)[1]), scale2 = exp(sum(coef(fc))), loglik = fc$loglik[2]), digits = 10)
v <- vcov(fc); print(v, digits = 10)
cat("shape = 1 with a common shape: chisq", (log(fc$scale) / sqrt(v[3, 3]))^2, "\n")
cat("equal scales with a common shape: chisq", (coef(fc)[2] / sqrt(v[2, 2]))^2, "ratio", exp(coef(fc)[2]),
    "limits (z 95%)", exp(coef(fc)[2] + c(-1, 1) * qnorm(0.975) * sqrt(v[2, 2])), "\n")
cat("shape limits with a common shape, g = 2\n")
print(exp(-(log(fc$scale) + c(1, -1) * z2 * sqrt(v[3, 3]))), digits = 7)
fl <- survreg(Surv(time, status) ~ x, aml, dist = "lognormal")
cat("aml, lognormal with a common scale\n")
print(c(coef(fl), scale = fl$scale, loglik = fl$loglik[2]), digits = 10)
cat("three samples (aml's groups and ovarian), Weibull: equal scales\n")
s3 <- list(aml[aml$x == "Maintained", c("time", "status")], aml[aml$x == "Nonmaintained", c("time", "status")],
           data.frame(time = ovarian$futime, status = ovarian$fustat))
f3 <- lapply(s3, function(d) survreg(Surv(time, status) ~ 1, d))
mu <- sapply(f3, coef); vm <- sapply(f3, function(f) vcov(f)[1, 1])
L <- rbind(c(1, -1, 0), c(0, 1, -1)); u <- L %*% mu
chisq <- t(u) %*% solve(L %*% diag(vm) %*% t(L)) %*% u
print(c(chisq = chisq, p = pchisq(chisq, 2, lower.tail = FALSE)), digits = 10)
z <- qnorm(1 - 0.05 / (3 * 2))
for (j in 1:2) for (l in (j + 1):3) print(c(j, l, exp(mu[l] - mu[j] + c(-1, 0, 1) * z * sqrt(vm[j] + vm[l]))), digits = 7)

cat("survival::cancer is survival::lung:", identical(cancer, lung), "\n")
cat("ovarian: survreg of each distribution (location or log scale, scale, log-likelihood)\n")
for (dist in c("weibull", "lognormal", "loglogistic", "exponential", "gaussian", "logistic", "extreme")) {
  f <- survreg(Surv(futime, fustat) ~ 1, ovarian, dist = dist)
  print(c(dist = dist, mu = format(coef(f), digits = 10), sigma = format(f$scale, digits = 10),
          se.mu = format(sqrt(vcov(f)[1, 1]), digits = 10), loglik = format(f$loglik[1], digits = 10)), quote = FALSE)
}
cat("lung by sex, Weibull\n")
for (g in 1:2) {
  f <- survreg(Surv(time, status) ~ 1, lung2, subset = sex == g)
  print(c(scale = exp(coef(f)), shape = 1 / f$scale, loglik = f$loglik[1]), digits = 10)
}
cat("ovarian: Kaplan-Meier, Greenwood, plain limits\n")
km <- survfit(Surv(futime, fustat) ~ 1, ovarian, conf.type = "plain")
s <- summary(km); print(data.frame(time = s$time, n.risk = s$n.risk, n.event = s$n.event, surv = s$surv,
                                   se = s$std.err, lower = s$lower, upper = s$upper), digits = 7)
print(quantile(km, c(0.25, 0.5, 0.75), conf.int = FALSE))
# the mean: the area under the estimate up to the last failure, its variance as the
# Kaplan-Meier tables compute it
ev <- s$time; S <- c(1, s$surv); m <- length(ev); steps <- diff(c(0, ev)) * S[1:m]; mean <- sum(steps)
A <- sapply(1:m, function(j) if (j < m) sum(diff(ev[j:m]) * S[(j + 1):m]) else 0)
D <- sum(s$n.event); V <- sum((A^2 * s$n.event / ((s$n.risk - s$n.event) * s$n.risk))[1:(m - 1)])
print(c(mean = mean, se = sqrt(V * D / (D - 1))), digits = 10)
cat("ovarian by rx: log-rank and Gehan/Breslow\n")
print(survdiff(Surv(futime, fustat) ~ rx, ovarian)$chisq, digits = 10)
print(weighted(ovarian$futime, ovarian$fustat, ovarian$rx, FALSE), digits = 10)
print(weighted(ovarian$futime, ovarian$fustat, ovarian$rx, TRUE), digits = 10)
cat("lung in 100-day intervals, Weibull: survreg(Surv(s, e, type = 'interval2') ~ 1)\n")
fi <- survreg(Surv(si, ei, type = "interval2") ~ 1)
print(c(scale = exp(coef(fi)), shape = 1 / fi$scale, loglik = fi$loglik[1]), digits = 10)
cat("lung in 100-day intervals, rows 1-114 and 115-228 as two groups with a common Weibull shape\n")
grp <- factor(rep(1:2, each = 114))
fg <- survreg(Surv(si, ei, type = "interval2") ~ grp)
print(c(shape = 1 / fg$scale, scale1 = exp(coef(fg)[1]), scale2 = exp(sum(coef(fg))), loglik = fg$loglik[2]),
      digits = 10)
