! Array intrinsics at their edges: MAXLOC/MINLOC under an all-false MASK,
! SUM/PRODUCT of zero-size arrays, LOGICAL and COMPLEX DOT_PRODUCT, MATMUL of
! non-square shapes and vectors, CSHIFT/EOSHIFT with DIM= and array shifts,
! RESHAPE with PAD and ORDER, PACK/UNPACK with VECTOR, SPREAD of a scalar,
! MERGE of CHARACTER.
program intrinsic_edge_array_forms
  implicit none
  integer :: a(3,4), v(12), i, j
  real :: r(0), rr(2,0)
  integer :: iz(0)
  logical :: la(3), lb(3), m(3,4)
  complex :: ca(3), cb(3)
  integer :: b(4,2), c(3,2), vv(3)
  character(len=3) :: s1(3), s2(3)
  a = reshape((/(i, i = 1, 12)/), (/3, 4/))
  m = .false.
  write (*, *) maxloc(a, mask=m), minloc(a, mask=m)
  write (*, *) maxloc(a, dim=1, mask=m), minloc(a, dim=2, mask=m)
  write (*, *) sum(r), product(r), sum(iz), product(iz), shape(sum(rr, dim=1)), sum(rr, dim=2)
  la = (/.true., .false., .true./); lb = (/.false., .false., .true./)
  write (*, *) dot_product(la, lb), dot_product(lb, lb .neqv. .true.)
  ca = (/(1.0, 2.0), (3.0, -1.0), (0.0, 1.0)/); cb = (/(2.0, 1.0), (1.0, 1.0), (-1.0, 0.5)/)
  write (*, *) dot_product(ca, cb)
  b = reshape((/(i, i = 1, 8)/), (/4, 2/))
  write (*, *) matmul(a, b)
  vv = (/1, -1, 2/)
  write (*, *) matmul(vv, a)
  write (*, *) matmul(a, (/1, 0, 1, 2/))
  write (*, *) cshift(a, shift=(/1, -1, 2, 0/), dim=1)
  write (*, *) cshift(a, shift=(/1, -1, 5/), dim=2)
  write (*, *) eoshift(a, shift=(/1, -1, 2, 0/), boundary=(/-1, -2, -3, -4/), dim=1)
  write (*, *) eoshift(a, shift=(/1, -2, 5/), dim=2, boundary=99)
  write (*, *) reshape((/1, 2, 3/), (/3, 4/), pad=(/7, 8/), order=(/2, 1/))
  write (*, *) reshape((/1, 2, 3, 4, 5/), (/2, 3/), order=(/2, 1/), pad=(/0/))
  m = a > 6
  v = -1
  write (*, *) pack(a, m, vector=v)
  write (*, *) pack(a, .true., vector=(/(100+i, i = 1, 14)/))
  write (*, *) unpack((/10, 20, 30, 40, 50, 60/), m, a)
  write (*, *) unpack((/10, 20, 30, 40, 50, 60/), m, 0)
  write (*, *) spread(5, 1, 4), shape(spread(a, 2, 2)), spread((/1, 2/), 2, 3)
  s1 = (/'abc', 'def', 'ghi'/); s2 = (/'xyz', 'uvw', 'rst'/)
  write (*, *) merge(s1, s2, la), merge('yes', 'no ', la(2)), merge(s1, 'ZZZ', lb)
end program
