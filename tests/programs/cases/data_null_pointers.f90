! NULL() as a DATA value: scalar and array pointers, a repeat count, a
! pointer component, beside other values; a procedure's pointer given
! NULL() by DATA keeps its association from call to call; a module's
! pointers given NULL() by DATA.
module data_null_store
  implicit none
  real, pointer :: mp(:)
  integer, pointer :: mi
  data mp, mi / 2*null() /
end module data_null_store

program data_null_pointers
  use data_null_store
  implicit none
  type link
    integer :: k
    type(link), pointer :: next
  end type
  integer, pointer :: ip
  real, pointer :: p(:), q(:, :)
  integer :: n
  real :: a(3)
  type(link) :: x
  data n, ip, a / 5, null(), 3*1.5 /
  data p, q / 2*NULL ( ) /
  data x%k, x%next / 7, null() /
  print *, n, a, associated(ip), associated(p), associated(q)
  print *, x%k, associated(x%next)
  print *, associated(mp), associated(mi)
  call keep(1)
  call keep(2)
  call keep(3)
end program data_null_pointers

subroutine keep(i)
  implicit none
  integer, intent(in) :: i
  integer, pointer :: last
  data last / null() /
  if (associated(last)) then
    print *, i, 'last', last
  else
    print *, i, 'none'
    allocate(last)
  end if
  last = 10 * i
end subroutine keep
