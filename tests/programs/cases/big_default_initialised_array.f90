! A large array of a derived type whose default initial values leave
! gaps (POINTER components) between the stored parts of each element.
program big_default_initialised_array
  implicit none
  type node
    integer :: before = 11
    real, pointer :: v(:) => null()
    integer :: after = 22
    character(len=4) :: tag = 'abcd'
  end type node
  type(node) :: arr(65535)
  type(node) :: last
  write(*,'(2i4,1x,a,l2)') arr(1)%before, arr(1)%after, arr(1)%tag, associated(arr(1)%v)
  write(*,'(2i4,1x,a,l2)') arr(65535)%before, arr(65535)%after, arr(65535)%tag, associated(arr(65535)%v)
  write(*,'(i6,1x,a)') count(arr%after == 22), last%tag
end program
