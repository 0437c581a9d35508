! The transformational intrinsics through their run-time entries: MATMUL
! of REAL(8) and INTEGER matrices and vectors, RESHAPE of a constant SHAPE
! with PAD and ORDER, TRANSPOSE, SPREAD along both dimensions, PACK with
! and without VECTOR, UNPACK, CSHIFT and EOSHIFT with DIM and BOUNDARY,
! TRANSFER of REAL to INTEGER, and array results as arguments of others.
program array_transformations
  implicit none
  real(8) :: a(2, 3), b(3, 4), c(2, 4), v3(3), w2(2), w4(4)
  integer :: ia(2, 3), ib(3, 4), ic(2, 4), k(6), r(2, 3), t(3, 2)
  integer :: sp(2, 3), sq(3, 2), p3(3), p5(5), u(2, 3), cs(2, 3), es(2, 3)
  integer :: i, j, xi(2)
  logical :: m(2, 3)
  real :: x(2)
  data ia / 1, 2, 3, 4, 5, 6 /
  data k / 11, 12, 13, 14, 15, 16 /
  data m / .true., .false., .false., .true., .true., .false. /
  data x / 1.0, -2.5 /
  do j = 1, 3
    do i = 1, 2
      a(i, j) = i + 0.5d0 * j
    end do
    v3(j) = j
  end do
  do j = 1, 4
    do i = 1, 3
      b(i, j) = i - j
      ib(i, j) = i * j
    end do
  end do
  c = matmul(a, b)
  print '(4F8.2)', c
  ic = matmul(ia, ib)
  print '(4I5)', ic
  w2 = matmul(a, v3)
  w4 = matmul(v3, b)
  print '(6F8.2)', w2, w4
  r = reshape(k, (/2, 3/))
  t = reshape(k(1:4), (/3, 2/), (/0/), (/2, 1/))
  print '(6I4)', r, t
  t = transpose(ia)
  print '(6I4)', t
  sp = spread(k(1:3), 1, 2)
  sq = spread(k(1:3), 2, 2)
  print '(6I4)', sp, sq
  p3 = pack(ia, m, k(4:6))
  p5 = pack(ia, m, k(1:5))
  print '(8I4)', p3, p5
  u = unpack(p3, m, ia)
  p3 = 0
  p3 = pack(ia, m)
  print '(3I4,2I5,2I4)', p3, sum(pack(ia, m)), sum(matmul(ia, transpose(ia))), maxval(cshift(k, 2)), &
    maxloc(cshift(k, 2))
  print '(6I4)', u
  cs = cshift(ia, 1, 2)
  es = eoshift(ia, 1, -1, 2)
  print '(6I4)', cs, es
  xi = transfer(x, xi, 2)
  print '(2Z9)', xi
  i = transfer(x(1), 0)
  print '(Z9)', i
end program
