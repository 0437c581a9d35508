! Under -Hu the loop variable of an orphaned DO directive is the thread's
! own copy: the loop defines it, so reading it in the body is no undefined
! value; the unit's own variable of that name keeps its checks.
module m
contains
  subroutine fill(a, n)
    integer :: n, i
    real :: a(n)
!$omp do
    do i = 1, n
      a(i) = i * 2.0
    end do
!$omp end do
  end subroutine
end module

subroutine scale(a, n)
  integer :: n, i
  real :: a(n)
!$omp do
  do i = 1, n
    a(i) = a(i) + i
  end do
!$omp end do
end subroutine

subroutine after(n)
  integer :: n, i, k
!$omp do private(k)
  do i = 1, n
    k = i
  end do
!$omp end do
!$omp single
  print *, 'k', k
!$omp end single
end subroutine

program p
  use m
  real :: a(4)
!$omp parallel
  call fill(a, 4)
  call scale(a, 4)
!$omp end parallel
  print *, a
  call after(3)
end program
