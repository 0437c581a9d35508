! The expression of an ATOMIC statement calls a function that has ATOMIC
! statements of its own on a variable of the same type: the thread that
! updates takes the lock again and goes on.
module atomic_calls
  implicit none
  real :: calls = 0.0
  integer :: icalls = 0
contains
  real function weight(i)
    integer, intent(in) :: i
!$omp atomic
    calls = calls + 1.0
    weight = real(i)
  end function
  integer function twice(i)
    integer, intent(in) :: i
!$omp atomic
    icalls = icalls + 1
    twice = 2 * i
  end function
end module atomic_calls

program user_omp_atomic_called_atomics
  use atomic_calls
  implicit none
  integer :: i, n
  real :: s
  s = 0.0
  n = 0
!$omp parallel do
  do i = 1, 100
!$omp atomic
    s = s + weight(i)
!$omp atomic
    n = n + twice(i)
  end do
!$omp end parallel do
  write(*,'(a,2f10.1)') 'real', s, calls
  write(*,'(a,2i10)') 'integer', n, icalls
end program user_omp_atomic_called_atomics
