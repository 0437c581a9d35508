! Module variables of types with ALLOCATABLE components start unallocated
! without messages: scalars, arrays of 512 bytes or more, PUBLIC and
! PRIVATE ones, nested components, beside initialised scalars.
module store
  implicit none
  private
  public :: fill, report, shared, holder, series
  type series
    real, allocatable :: v(:)
    integer :: tag
  end type series
  type holder
    type(series) :: inner(3)
    character(len=4) :: name
  end type holder
  type(series), save :: table(100)
  integer, save :: first = 7, second = 9
  type(series), save :: single
  type(holder), save :: nested(30)
  type(holder), save :: shared
contains
  subroutine fill()
    integer :: i
    do i = 1, 100, 33
      allocate (table(i)%v(i))
      table(i)%v = 1.0
    end do
    allocate (nested(30)%inner(3)%v(2))
    nested(30)%inner(3)%v = (/ 2.0, 3.0 /)
  end subroutine fill
  subroutine report()
    print '(2I3,4L2)', first, second, allocated(table(100)%v), allocated(table(34)%v), &
         allocated(single%v), allocated(nested(30)%inner(3)%v)
    if (allocated(table(34)%v)) print '(L2,F6.1)', allocated(nested(1)%inner(1)%v), sum(table(34)%v)
  end subroutine report
end module store

program main
  use store
  implicit none
  call report()
  call fill()
  call report()
  print '(3L2)', allocated(shared%inner(1)%v), allocated(shared%inner(2)%v), allocated(shared%inner(3)%v)
end program main
