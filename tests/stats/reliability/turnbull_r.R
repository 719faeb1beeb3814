# Makes the tables of turnbull_test.cpp. For each data set: survfit on Surv(type = "interval2")
# (which uses Turnbull's self-consistency method) gives the survival levels; an EM computation of
# our own on the innermost intervals, run to 1e-13, must agree with them, and gives the
# probabilities of the intervals and, from the observed information of p_1 .. p_(m-1) at the
# estimate (p_m = 1 minus the others), the standard errors of the survival after each interval.
# survfit stops its iteration at a change of 5e-5, so where the estimate puts next to nothing on
# some intervals (the hand-made set) its levels agree to 1e-3 only.
# Observations: start NA = left censored at the end, end NA = right censored at the start, equal
# values = exact, otherwise a failure in (start, end].
library(survival)
turnbull <- function(t1, t2, tol) {
  lo <- ifelse(is.na(t1), -Inf, t1)
  hi <- ifelse(is.na(t2), Inf, t2)
  ex <- lo == hi
  # endpoints in order; at equal values an inclusive right end comes first, then an exact time,
  # then an exclusive left end
  v <- c(lo[!ex], hi[!ex], lo[ex])
  type <- c(rep(3, sum(!ex)), rep(1, sum(!ex)), rep(2, sum(ex)))
  o <- order(v, type)
  v <- v[o]; type <- type[o]
  left <- c(); right <- c()
  for (i in seq_along(v)) {
    if (type[i] == 2 && !(v[i] %in% left[left == right])) { left <- c(left, v[i]); right <- c(right, v[i]) }
    if (type[i] == 3 && i < length(v) && type[i + 1] == 1) { left <- c(left, v[i]); right <- c(right, v[i + 1]) }
  }
  deg <- left == right
  a <- outer(seq_along(lo), seq_along(left), function(k, j)
    ifelse(ex[k], deg[j] & left[j] == lo[k], !(deg[j] & left[j] == lo[k]) & left[j] >= lo[k] & right[j] <= hi[k]))
  m <- length(left)
  p <- rep(1 / m, m)
  repeat {
    D <- drop(a %*% p)
    q <- colSums(a * outer(1 / D, p)) / length(lo)
    done <- max(abs(q - p)) < 1e-13
    p <- q
    if (done) break
  }
  D <- drop(a %*% p)
  b <- a[, -m, drop = FALSE] - a[, m]
  V <- solve(t(b) %*% (b / D^2))
  S <- 1 - cumsum(p)
  seS <- c(sapply(seq_len(m - 1), function(j) sqrt(sum(V[1:j, 1:j]))), NA)
  f <- survfit(Surv(t1, t2, type = "interval2") ~ 1)
  mine <- c(1, S[p > 1e-6])
  stopifnot(all(sapply(f$surv, function(s) min(abs(s - mine))) < tol))
  stopifnot(all(sapply(mine[-length(mine)], function(s) min(abs(s - c(1, f$surv)))) < tol))
  data.frame(left, right, p, S, seS)
}
show <- function(name, r) {
  g <- function(x) ifelse(is.na(x), "kMissingValue", ifelse(is.infinite(x), ifelse(x < 0, "-kMissingValue", "kMissingValue"),
                                                        trimws(formatC(x, digits = 12, format = "g"))))
  cat(name, "\n")
  for (j in seq_len(nrow(r))) cat(sprintf("    {%s, %s, %s, %s, %s},\n", g(r$left[j]), g(r$right[j]), g(r$p[j]), g(r$S[j]), g(r$seS[j])))
}
t <- lung$time
died <- lung$status == 2
m <- floor(t / 30.44)
show("kLungMonths", turnbull(ifelse(died, ifelse(m == 0, NA, m), pmax(m, 0.5)), ifelse(died, m + 1, NA), 1e-6))
# kind (1 exact, 2 left, 3 right, 4 interval), start, end, count
hand <- rbind(c(1, 2, 2, 1), c(1, 5, 5, 2), c(3, 5, 0, 1), c(2, 0, 4, 1), c(4, 3, 6, 3), c(3, 7, 0, 1),
              c(1, 7, 7, 1), c(4, 1, 8, 2), c(2, 0, 3, 1), c(3, 9, 0, 2))
hand <- hand[rep(seq_len(nrow(hand)), hand[, 4]), ]
show("kHand", turnbull(ifelse(hand[, 1] == 2, NA, hand[, 2]),
                       ifelse(hand[, 1] == 3, NA, ifelse(hand[, 1] == 1, hand[, 2], hand[, 3])), 1e-3))
