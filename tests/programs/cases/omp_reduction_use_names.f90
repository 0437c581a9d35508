! A REDUCTION procedure name that USE (in the unit or its host) makes a
! module procedure, generic interface or variable, or a local data object
! or statement function, is not the intrinsic and is refused; a name
! renamed away is the intrinsic.
module omp_reduction_use_names_m
  integer :: iand
  interface ior
    module procedure three
  end interface
contains
  integer function max(a, b)
    integer :: a, b
    max = a
  end function
  integer function other(a, b)
    integer :: a, b
    other = a
  end function
  integer function three(a, b, c)
    integer :: a, b, c
    three = a + b + c
  end function
end module
module omp_reduction_use_names_h
  use omp_reduction_use_names_m, only: max
contains
  subroutine hosted(k)
    integer :: i, k
!$omp parallel do reduction(max:k)
    do i = 1, 3
      k = i
    end do
  end subroutine
  subroutine stated(k)
    integer :: i, k, a, b, ior
    ior(a, b) = a + b
!$omp parallel do reduction(ior:k)
    do i = 1, 3
      k = i
    end do
    k = k + ior(1, 2)
  end subroutine
end module
program omp_reduction_use_names
  use omp_reduction_use_names_m, only: max, iand, ior, min => other, ieor => other
  integer :: i, s, j
  s = 0
!$omp parallel do reduction(max:s)
  do i = 1, 3
    s = i
  end do
!$omp parallel do reduction(iand:s) reduction(ior:j)
  do i = 1, 3
    s = i
    j = i
  end do
!$omp parallel do reduction(min:s)
  do i = 1, 3
    s = i
  end do
  call inner(s)
  call renamed(s)
contains
  subroutine inner(k)
    integer :: i, k, j
    j = 0
!$omp parallel do reduction(max:k) reduction(ieor:j)
    do i = 1, 3
      k = i
      j = i
    end do
  end subroutine
  subroutine renamed(k)
    use omp_reduction_use_names_m, only: mymax => max
    integer :: i, k, iand
    intrinsic ieor
    iand = 1
!$omp parallel do reduction(ieor:k)
    do i = 1, 3
      k = i
    end do
!$omp parallel do reduction(iand:k)
    do i = 1, 3
      k = i
    end do
    k = k + mymax(1, 2) + iand
  end subroutine
end program
