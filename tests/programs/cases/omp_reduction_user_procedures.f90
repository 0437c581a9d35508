! The procedure name of a REDUCTION clause means the intrinsic: a name the
! unit or its host declares EXTERNAL, or an internal or module procedure of
! that name, is refused; INTRINSIC, or no declaration, is accepted.
module omp_reduction_user_procedures_m
contains
  integer function ieor(a, b)
    integer :: a, b
    ieor = a + b
  end function
  subroutine in_module(k)
    integer :: i, k
!$omp parallel do reduction(ieor:k)
    do i = 1, 3
      k = i
    end do
  end subroutine
end module
program omp_reduction_user_procedures
  integer :: i, s
  external max
  s = 0
!$omp parallel do reduction(max:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(min:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(ior:s)
  do i = 1, 3
    s = i
  end do
  call hosted(s)
  call declared(s)
contains
  integer function min(a, b)
    integer :: a, b
    min = a
  end function
  subroutine hosted(k)
    integer :: i, k
!$omp parallel do reduction(max:k)
    do i = 1, 3
      k = i
    end do
  end subroutine
  subroutine declared(k)
    integer :: i, j, k
    intrinsic max, iand
    j = 0
!$omp parallel do reduction(max:k) reduction(iand:j)
    do i = 1, 3
      k = i
      j = i
    end do
  end subroutine
end program
