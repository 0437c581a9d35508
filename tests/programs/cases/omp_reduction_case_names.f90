! With names keeping their case (-AU), a REDUCTION name spelt as a module
! or internal procedure is refused; spelt otherwise it is the intrinsic.
module omp_reduction_case_names_m
contains
  integer function max(a, b)
    integer :: a, b
    max = a
  end function
end module
program omp_reduction_case_names
  use omp_reduction_case_names_m
  integer :: i, s
  s = 0
!$omp parallel do reduction(max:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(MAX:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(ieor:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(IEOR:s)
  do i = 1, 3
    s = i
  end do
contains
  integer function ieor(a, b)
    integer :: a, b
    ieor = a
  end function
end program
