module pn_mod
  implicit none
  type node
    integer :: before = 11
    real, pointer :: v(:) => null()
    integer :: after = 22
    integer, pointer :: m(:,:) => null()
    character(len=4) :: tag = 'abcd'
  end type node
  type(node), save :: shared
  real, pointer, save :: mp(:) => null()
  type(node), save :: many(3)
contains
  subroutine use_saved(k)
    integer, intent(in) :: k
    integer, pointer, save :: cache(:) => null()
    if (.not. associated(cache)) then
      allocate(cache(3))
      cache = 0
      write(*,'(a)') 'cache allocated'
    end if
    cache(k) = cache(k) + k
    write(*,'(3i4)') cache
  end subroutine use_saved
end module pn_mod

program pointer_null_initialisation
  use pn_mod
  implicit none
  real, pointer :: a(:) => null()
  integer, pointer :: b(:,:) => null()
  type(node) :: local, arr(2)
  integer :: i
  write(*,'(3l2)') associated(a), associated(b), associated(mp)
  write(*,'(2i4,1x,a,2l2)') local%before, local%after, local%tag, associated(local%v), associated(local%m)
  write(*,'(2i4,1x,a,2l2)') shared%before, shared%after, shared%tag, associated(shared%v), associated(shared%m)
  do i = 1, 3
    write(*,'(i2,2i4,1x,a,l2)') i, many(i)%before, many(i)%after, many(i)%tag, associated(many(i)%v)
  end do
  write(*,'(2i4,l2)') arr(2)%before, arr(2)%after, associated(arr(2)%m)
  allocate(a(4))
  a = 1.5
  local%v => a
  write(*,'(l2,f6.2)') associated(local%v, a), sum(local%v)
  call use_saved(1)
  call use_saved(3)
end program pointer_null_initialisation
