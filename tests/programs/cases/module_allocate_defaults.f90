! ALLOCATE in a using unit of a module's ALLOCATABLE and POINTER
! variables whose type has default initial values: the new objects get
! them (the module's plain variables keep the values given them).
module tallies
  implicit none
  type tally
    integer :: n = 5
    real :: total = 1.5
    character(len=4) :: tag = 'none'
  end type tally
  type ledger
    type(tally) :: head
    integer :: pages(2) = (/ 7, 8 /)
  end type ledger
  type(tally), allocatable :: bank(:)
  type(tally), pointer :: cursor => null()
  type(ledger), allocatable :: books(:,:)
  type(tally), save :: plain
end module tallies

subroutine open_books(m)
  use tallies
  implicit none
  integer, intent(in) :: m
  allocate(books(m, 2))
end subroutine open_books

program module_allocate_defaults
  use tallies
  implicit none
  plain%n = 9
  allocate(bank(3))
  write (*, '(a,3i3,3f5.1,3(1x,a))') 'bank', bank%n, bank%total, bank%tag
  allocate(cursor)
  write (*, '(a,i3,f5.1,1x,a)') 'cursor', cursor%n, cursor%total, cursor%tag
  call open_books(2)
  write (*, '(a,4i3,8i3)') 'books', books%head%n, books(2, 2)%pages, books(1, :)%pages(1), books(:, 1)%pages(2), &
       shape(books)
  deallocate(bank)
  allocate(bank(2))
  write (*, '(a,2i3,i3)') 'again', bank%n, plain%n
end program module_allocate_defaults
