# Reference values of the exploratory computations, printed as C++ tables for
# eda_compute_test.cpp. Run: Rscript tests/stats/eda/eda_reference_r.R
# Median polish comes from R's medpolish; the letter values, the resistant line's thirds and
# iteration (checked against R's line() where its thirds coincide), the compound smoothers and the rootogram's bins and fit are written out here from
# their definitions (R's line() and smooth() use other thirds, end rules and splitting).
options(digits = 17)
emit <- function(name, v) {
  cat(sprintf("const std::vector<double> %s = {%s};\n", name,
              paste(sprintf("%.17g", v), collapse = ", ")))
}

# ---- letter values of precip (70 values) ----
lv <- function(x) {
  x <- sort(x); n <- length(x)
  med <- (x[n %/% 2 + 1] + x[n - n %/% 2]) / 2
  depth <- (n + 1) / 2; lower <- med; upper <- med
  m <- n
  repeat {
    m <- (m + 1) %/% 2; d <- (m + 1) / 2; i <- m %/% 2 + 1
    depth <- c(depth, d)
    lower <- c(lower, (x[i] + x[m - i + 1]) / 2)
    upper <- c(upper, (x[n - m + i] + x[n - i + 1]) / 2)
    if (!(d > 2)) break
  }
  list(depth = c(depth, 1), lower = c(lower, x[1]), upper = c(upper, x[n]))
}
p <- as.numeric(precip)
emit("kPrecip", p)
r <- lv(p)
# the H row holds Tukey's hinges, as fivenum gives them
stopifnot(r$lower[2] == fivenum(p)[2], r$upper[2] == fivenum(p)[4])
emit("kPrecipDepth", r$depth); emit("kPrecipLower", r$lower); emit("kPrecipUpper", r$upper)

# ---- median polish of VADeaths (5 x 4), two iterations = four half-sweeps ----
mp <- suppressWarnings(medpolish(VADeaths, eps = 0, maxiter = 2, trace.iter = FALSE))
emit("kDeaths", as.numeric(t(VADeaths)))          # row by row
emit("kDeathsResiduals", as.numeric(t(mp$residuals)))
emit("kDeathsRowEffects", mp$row)
# R leaves the column effects uncentred after the last column sweep; the command takes their
# median into the common value
emit("kDeathsColumnEffects", mp$col - median(mp$col))
emit("kDeathsCommon", mp$overall + median(mp$col))
mp1 <- suppressWarnings(medpolish(VADeaths, eps = 0, maxiter = 1, trace.iter = FALSE))
emit("kDeathsResiduals1", as.numeric(t(mp1$residuals)))

# ---- resistant line ----
rline <- function(x, y, limit = 10) {
  o <- order(x); x <- x[o]; y <- y[o]; m <- length(x)
  c <- m %/% 2 + 1; xmed <- (x[c] + x[m - c + 1]) / 2
  L0 <- 0; for (i in seq_len(c - 1)) if (x[i] != xmed) L0 <- i
  R0 <- 0; if (m - c + 2 <= m) for (i in m:(m - c + 2)) if (x[i] != xmed) R0 <- i
  if (R0 == 0) { if (L0 == 0) stop("19"); R0 <- L0 + 1 }
  if (L0 == 0) L0 <- R0 - 1
  t <- (m + 1) %/% 3
  L <- if (t <= L0) max(which(x == x[t])) else L0
  u <- m - t + 1
  R <- if (R0 < u) min(which(x == x[u])) else R0
  nL <- L; nR <- m - R + 1; nM <- m - nL - nR
  if (nL > 2 && nR > 2) {} else if (nL > 2 || nR > 2) { if (nL <= 2) L <- R - 1 else R <- L + 1 } else if (!(nL == 2 && nM == 3 && nR == 2)) stop("24")
  left <- 1:L; right <- R:m; mid <- if (R - L - 1 > 0) (L + 1):(R - 1) else integer(0)
  f <- function(b) median(y[right] - b * x[right]) - median(y[left] - b * x[left])
  dx <- median(x[right]) - median(x[left])
  b0 <- (median(y[right]) - median(y[left])) / dx; f0 <- f(b0); step <- f0 / dx
  b1 <- b0 + step; f1 <- f(b1)
  ratio <- NA
  if (length(mid) > 0) {
    bL <- (median(y[mid]) - median(y[left])) / (median(x[mid]) - median(x[left]))
    bR <- (median(y[right]) - median(y[mid])) / (median(x[right]) - median(x[mid]))
    ratio <- if (abs(bL) > 1e-12) bR / bL else 0
  }
  if (f1 != 0) {
    while ((f1 >= 0) == (f0 >= 0)) { b0 <- b1; f0 <- f1; b1 <- b1 + step; step <- 2 * step; f1 <- f(b1); if (f1 == 0) break }
  }
  slope <- b1
  if (f1 != 0) {
    a <- b0; fa <- f0; b <- b1; fb <- f1; k <- 2; nb <- TRUE
    repeat {
      if (nb) { cc <- a; fc <- fa; d <- b - a; e <- d }
      if (abs(fc) < abs(fb)) { a <- b; b <- cc; cc <- a; fa <- fb; fb <- fc; fc <- fa }
      if (k >= limit) return(list(converged = FALSE, low = min(b, cc), high = max(b, cc)))
      tol <- 2e-12 * abs(b) + 0.00005; xm <- (cc - b) / 2
      if (abs(xm) <= tol || fb == 0) { slope <- b; break }
      s <- fb / fa; pp <- 2 * xm * s; q <- 1 - s
      if (pp > 0) q <- -q
      pp <- abs(pp)
      if (3 * xm * q - abs(tol * q) <= 2 * pp || abs(e * q / 2) <= pp) { d <- xm; e <- xm } else { e <- d; d <- pp / q }
      a <- b; fa <- fb
      b <- b + (if (abs(d) > tol) d else if (xm > 0) tol else -tol)
      k <- k + 1; fb <- f(b); nb <- fb * fc > 0
    }
  }
  list(converged = TRUE, slope = slope, level = median(y - slope * x), ratio = ratio)
}
fit <- rline(cars$speed, cars$dist)
emit("kCarsSpeed", cars$speed); emit("kCarsDist", cars$dist)
emit("kCarsFit", c(fit$slope, fit$level, fit$ratio))
nc <- rline(cars$speed, cars$dist, limit = 2)
emit("kCarsBracket", c(nc$low, nc$high))
# nine points with distinct x: R's line(), iterated to convergence, takes the same thirds of
# three and finds the same slope
x9 <- c(1, 2, 3, 4, 5, 6, 7, 8, 9); y9 <- c(2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1, 18.3)
f9 <- rline(x9, y9); l9 <- coef(line(x9, y9, iter = 20))
stopifnot(abs(f9$slope - l9[2]) < 1e-12, abs(f9$level - l9[1]) < 1e-12)
emit("kNineY", y9)
emit("kNineFit", c(f9$slope, f9$level))

# ---- resistant smoothing of lh (48 values) ----
med3 <- function(a, b, c) median(c(a, b, c))
rm3 <- function(y) { o <- y; m <- length(y); for (i in 2:(m - 1)) y[i] <- med3(o[i - 1], o[i], o[i + 1]); y }
endr <- function(y) { m <- length(y); y[1] <- med3(y[1], y[2], 3 * y[2] - 2 * y[3]); y[m] <- med3(y[m], y[m - 1], 3 * y[m - 1] - 2 * y[m - 2]); y }
s3R <- function(y) { repeat { z <- rm3(y); if (all(z == y)) break; y <- z }; endr(y) }
splt <- function(y) {
  o <- y; m <- length(y)
  Y <- function(i) if (i == 0) o[3] else if (i == m + 1) o[m - 2] else o[i]
  for (i in 1:(m - 1)) {
    if (Y(i) != Y(i + 1)) next
    if (!((Y(i + 2) - Y(i + 1)) * (Y(i) - Y(i - 1)) < 0)) next
    if (i >= 3) y[i] <- med3(Y(i), Y(i - 1), 3 * Y(i - 1) - 2 * Y(i - 2))
    if (i <= m - 3) y[i + 1] <- med3(Y(i + 1), Y(i + 2), 3 * Y(i + 2) - 2 * Y(i + 3))
  }
  list(y = y, changed = any(y != o))
}
han <- function(y) { o <- y; m <- length(y); for (i in 2:(m - 1)) y[i] <- (o[i - 1] + 2 * o[i] + o[i + 1]) / 4; y }
s3RSSH <- function(y) { y <- s3R(y); s <- splt(y); y <- s$y; if (s$changed) { y <- s3R(y); s <- splt(y); y <- s$y; if (s$changed) y <- s3R(y) }; han(y) }
rmk <- function(y, k) { o <- y; m <- length(y); for (i in 1:(m - k + 1)) y[i + (k + 2) %/% 2 - 1] <- median(o[i:(i + k - 1)]); y }
s4253H <- function(y) {
  m <- length(y); last <- y[m]; before <- y[m - 1]
  y <- rmk(y, 4); y[2] <- (y[1] + y[2]) / 2; y[m] <- (before + last) / 2
  for (p in 2:(m - 1)) y[p] <- (y[p] + y[p + 1]) / 2
  y[m] <- last
  y <- rmk(y, 5); y[2] <- med3(y[1], y[2], y[3]); y[m - 1] <- med3(y[m], y[m - 1], y[m - 2])
  y <- rm3(y); y <- endr(y); han(y)
}
twice <- function(y, S) { s <- S(y); s <- s + S(y - s); s }
y <- as.numeric(lh)
emit("kLh", y)
emit("kLh3RSSH", twice(y, s3RSSH))
emit("kLh4253H", twice(y, s4253H))
# the 3R stage alone agrees with R's smooth()
stopifnot(all(s3R(y) == as.numeric(smooth(y, kind = "3R", endrule = "Tukey"))))

# ---- rootogram of faithful$waiting (272 values) ----
phi <- function(x) { z <- abs(x)
  q <- if (z <= 5.5) 0.5 * exp(-((83 * z + 351) * z + 562) * z / (165 * z + 703)) else if (z <= 10.5) 0.5 * sqrt(2 / pi) * exp(-z^2 / 2 - 0.94 / z^2) / z else 0
  if (x > 0) 1 - q else q }
bins <- function(v, n) {
  lo <- min(v); hi <- max(v); R <- hi - lo
  w <- max(R / (1.5 * log10(n) + 4), 0.0001 * max(abs(lo), abs(hi), 0.0001))
  p <- 10^floor(log10(w)); k <- trunc(w / p); if (k == 0) k <- 1; if (k == 3) k <- 2; k <- min(k, 5)
  width <- k * p
  if (all(v == round(v)) && R <= 20.01) width <- 1
  vv <- lo + 0.499 * width; j <- trunc(vv / width); if (vv < 0) j <- j - 1
  first <- j * width - width / 2
  B <- trunc((hi - first) / width + 3.0001)
  first + (0:(B - 2)) * width
}
wt <- faithful$waiting
b <- bins(wt, length(wt))
counts <- as.numeric(table(cut(wt, c(-Inf, b, Inf), right = FALSE)))
N <- sum(counts); B <- length(counts)
d <- (trunc((N + 1) / 2) + 1) / 2
cum <- cumsum(counts); k <- which(cum >= d)[1]
lower <- b[k - 1] + (d - cum[k - 1] - 0.5) * (b[k] - b[k - 1]) / counts[k]
top <- rev(cumsum(rev(counts))); k <- max(which(top >= d))
upper <- b[k] - (d - top[k + 1] - 0.5) * (b[k] - b[k - 1]) / counts[k]
mu <- (lower + upper) / 2; sdv <- (upper - lower) / 1.349
P <- c(0, sapply((b - mu) / sdv, phi), 1)
fitted <- diff(P) * N
drr <- ifelse(counts == 0, 1 - sqrt(1 + 4 * fitted), sqrt(2 + 4 * counts) - sqrt(1 + 4 * fitted))
emit("kWaiting", wt); emit("kWaitingBounds", b); emit("kWaitingCounts", counts)
emit("kWaitingFitted", fitted); emit("kWaitingDrr", drr)
# the approximation of Phi stays within 1e-3 of pnorm
stopifnot(max(abs(sapply(seq(-6, 6, 0.01), phi) - pnorm(seq(-6, 6, 0.01)))) < 1e-3)
