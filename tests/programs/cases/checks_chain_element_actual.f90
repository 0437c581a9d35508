! Allocation checks (-Hu) of component chains passed as actual arguments:
! an element of an allocated ALLOCATABLE component is passed silently; one
! of an unallocated component is reported (324) before its address is
! passed, and the run then ends.
program checks_chain_element_actual
  implicit none
  type holder
    integer, allocatable :: a(:)
  end type
  type(holder) :: h(2)
  integer :: n
  allocate (h(1)%a(3))
  h(1)%a = (/ 4, 5, 6 /)
  n = 2
  call show(h(1)%a(n))
  call show(h(n)%a(1))
  print *, 'not reached'
contains
  subroutine show(x)
    integer :: x
    print *, 'value', x
  end subroutine show
end program checks_chain_element_actual
