! A main program's locals of a type with ALLOCATABLE components, on its
! frame under -Kauto (after a local array that reaches stack the start-up
! code wrote), start with every component unallocated.
module kam
  type h
    integer :: tag
    character(len=5), allocatable :: al(:)
    integer, allocatable :: v(:)
  end type
end module
program auto_main_owning_locals
  use kam
  integer :: pad(800)
  type(h) :: x, xs(3)
  integer :: i
  pad = 1
  print *, allocated(x%al), allocated(x%v), (allocated(xs(i)%v), i = 1, 3)
  allocate (x%al(2), x%v(3), xs(2)%v(4))
  x%al = 'ab'
  x%v = 7
  xs(2)%v = 3
  print '(2a3, 1x, i0)', x%al, sum(x%v) + sum(xs(2)%v) + pad(1)
end program auto_main_owning_locals
