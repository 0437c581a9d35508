program logical_matmul_vector_arguments
  ! MATMUL of LOGICAL operands of different kinds, vector-subscripted
  ! arguments the intrinsic subroutines read.
  implicit none
  logical(1) :: a(2,2)
  logical(4) :: b(2,2)
  logical(2) :: v(2)
  logical(8) :: e(2,3)
  integer :: from(5), pos(5), to(3), w(3), n, i
  integer, allocatable :: put(:), got(:)
  a = reshape((/ .true., .false., .false., .true. /), (/ 2, 2 /))
  b = reshape((/ .false., .true., .true., .true. /), (/ 2, 2 /))
  v = (/ .true., .false. /)
  e = reshape((/ .true., .false., .false., .false., .true., .true. /), (/ 2, 3 /))
  print *, matmul(a, b)
  print *, matmul(v, b)
  print *, matmul(a, v)
  print *, matmul(b, e)
  ! FROM and FROMPOS through vector subscripts.
  w = (/ 5, 1, 3 /)
  from = (/ 12, 6, 3, 9, 5 /)
  pos = (/ 0, 9, 1, 9, 2 /)
  to = 0
  call mvbits(from(w), pos(w), 2, to, 1)
  print '(3i4)', to
  call random_seed(size=n)
  allocate(put(2 * n), got(n))
  put = (/ (7 * i + 1, i = 1, 2 * n) /)
  call random_seed(put=put((/ (2 * i, i = 1, n) /)))
  call random_seed(get=got)
  print *, all(got == put(2:2 * n:2))
end program logical_matmul_vector_arguments
