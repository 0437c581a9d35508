! Arrays of a type with allocatable components: local arrays start
! unallocated on every call and are released at exit, ALLOCATE of such an
! array starts its components unallocated, element assignment copies the
! component, DEALLOCATE releases the components; a type holding such
! structures in an allocatable component and in an array component is
! copied deep.
module parts
  type inner
    integer, allocatable :: v(:)
  end type inner
  type outer
    type(inner), allocatable :: parts(:)
    type(inner) :: two(2)
    integer :: tag
  end type outer
contains
  subroutine work(n)
    integer, intent(in) :: n
    type(inner) :: loc(3)
    integer :: k
    do k = 1, 3
      if (allocated(loc(k)%v)) print *, 'still allocated', k
      allocate (loc(k)%v(n + k))
      loc(k)%v = k
    end do
    print *, (size(loc(k)%v), k = 1, 3), sum(loc(3)%v)
  end subroutine work
end module parts

program allocatable_component_arrays
  use parts
  type(inner), allocatable :: arr(:)
  type(inner) :: fixed(2)
  type(outer) :: o, p
  call work(1)
  call work(2)
  allocate (arr(3))
  print *, allocated(arr(1)%v), allocated(arr(3)%v)
  allocate (arr(3)%v(2))
  arr(3)%v = 7
  arr(1) = arr(3)
  arr(3)%v(1) = 8
  fixed(2) = arr(1)
  print *, arr(1)%v, arr(3)%v, fixed(2)%v, allocated(fixed(1)%v)
  deallocate (arr)
  print *, allocated(arr)
  allocate (o%parts(2))
  allocate (o%parts(2)%v(3))
  o%parts(2)%v = 4
  allocate (o%two(2)%v(1))
  o%two(2)%v = 6
  o%tag = 1
  p = o
  o%parts(2)%v(1) = 0
  o%two(2)%v(1) = 0
  print *, p%tag, allocated(p%parts(1)%v), p%parts(2)%v, p%two(2)%v, allocated(p%two(1)%v)
  print *, o%parts(2)%v, o%two(2)%v
  p = o
  print *, p%parts(2)%v, p%two(2)%v
  deallocate (o%parts)
  print *, allocated(o%parts), size(p%parts)
end program allocatable_component_arrays
