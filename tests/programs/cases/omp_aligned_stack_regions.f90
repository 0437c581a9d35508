! PARALLEL regions in units whose frames are aligned: a region reaches its
! host's dummies (an array, an assumed-length string, a scalar) and locals,
! a REAL(8) reduction, a region in a recursive unit, one in an internal
! procedure reaching both hosts, and a region calling its host's internal
! procedure.
program omp_aligned_stack_regions
  implicit none
  integer :: v(6) = (/ 1, 2, 3, 4, 5, 6 /)
  integer, external :: depth
  real(8) :: t
  integer :: i, hits
  call scale(v, 3, "abcd")
  print *, v
  print *, depth(3)
  t = 0
  hits = 0
!$omp parallel do reduction(+:t, hits)
  do i = 1, 100
    t = t + 0.5d0 * i
    hits = hits + 1
  end do
  print *, t, hits
  call outer(4)
end program

subroutine scale(a, n, c)
  implicit none
  integer :: a(6), n
  character(*) :: c
  integer :: i, base, total
  base = 10
  total = 0
!$omp parallel do reduction(+:total)
  do i = 1, 6
    a(i) = a(i) * n + base + len(c)
    total = total + a(i)
  end do
  print *, total
end subroutine

recursive integer function depth(n) result(r)
  implicit none
  integer :: n, s, i
  s = 0
!$omp parallel do reduction(+:s)
  do i = 1, n
    s = s + i
  end do
  if (n > 1) then
    r = s + depth(n - 1)
  else
    r = s
  end if
end function

subroutine outer(m)
  implicit none
  integer :: m, k
  k = 100
  call inner()
  print *, k
contains
  subroutine inner()
    integer :: j, s
    s = 0
!$omp parallel do reduction(+:s)
    do j = 1, m
      s = s + j * k + twice(j)
    end do
    k = s
  end subroutine
  integer function twice(j)
    integer :: j
    twice = 2 * j
  end function
end subroutine
