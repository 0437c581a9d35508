! Array results whose bounds read sections and substrings of a dummy's
! components: sized by the caller through the dummy's actual.
module shelf_within
  implicit none
  type entry
    character(len=12) :: author
    integer :: year
  end type entry
  type rack
    integer :: n
    type(entry) :: items(6)
  end type rack
  private :: recent
contains
  function recent(s) result(r)
    type(rack), intent(in) :: s
    integer :: r(count(s%items(1:s%n)%year > 1850 .and. s%items(1:s%n)%author(1:1) /= 'X'))
    r = pack(s%items(1:s%n)%year, s%items(1:s%n)%year > 1850 .and. s%items(1:s%n)%author(1:1) /= 'X')
  end function recent
  subroutine show_recent(s)
    type(rack), intent(in) :: s
    write(*,'(i0,6i5)') size(recent(s)), recent(s)
  end subroutine show_recent
end module shelf_within

program result_bounds_parts
  use shelf_within
  implicit none
  type(rack) :: rk
  type book
    character(len=12) :: author
    integer :: year
  end type book
  type shelf_t
    integer :: n
    type(book) :: items(6)
  end type shelf_t
  type(book) :: lib(5)
  type(shelf_t) :: s
  lib = (/ book('Austen', 1815), book('Bronte', 1847), book('Asimov', 1950), book('Eliot', 1871), &
           book('Alcott', 1868) /)
  s%n = 5
  s%items(1:5) = lib
  s%items(6) = book('Xs', 0)
  write(*,'(i0,3(1x,a))') size(by(lib, 'A')), by(lib, 'A')
  write(*,'(i0,3(1x,a))') size(by(lib(2:4), 'A')), by(lib(2:4), 'A')
  write(*,'(i0,5i5)') size(picks(s, 'l')), picks(s, 'l')
  s%n = 6
  write(*,'(i0,5i5)') size(picks(s, 's')), picks(s, 's')
  write(*,'(i0,1x,10a)') size(firsts(lib(4), 2)), firsts(lib(4), 2)
  write(*,'(i0,1x,10i5)') size(years(s)), years(s)
  call external_shelf
  call bag_results
  rk%n = 6
  rk%items = (/ entry('Austen', 1815), entry('Bronte', 1847), entry('Asimov', 1950), entry('Eliot', 1871), &
                entry('Xu', 1868), entry('Yates', 1999) /)
  call show_recent(rk)
  rk%n = 3
  call show_recent(rk)
contains
  function by(a, c) result(r)
    type(book), intent(in) :: a(:)
    character, intent(in) :: c
    character(len=12) :: r(count(a%author(1:1) == c))
    r = pack(a%author, a%author(1:1) == c)
  end function by
  function picks(s, c) result(r)
    type(shelf_t), intent(in) :: s
    character, intent(in) :: c
    integer :: r(count(s%items(1:s%n)%author(2:2) == c))
    r = pack(s%items(1:s%n)%year, s%items(1:s%n)%author(2:2) == c)
  end function picks
  function firsts(b, k) result(r)
    type(book), intent(in) :: b
    integer, intent(in) :: k
    character(len=1) :: r(len_trim(b%author(k:)))
    integer :: i
    do i = 1, size(r)
      r(i) = b%author(k+i-1:k+i-1)
    end do
  end function firsts
  function years(s) result(r)
    type(shelf_t), intent(in) :: s
    integer :: r(size(s%items(2:s%n:2)))
    r = s%items(2:s%n:2)%year
  end function years
end program result_bounds_parts

function picks(s, c) result(r)
  implicit none
  type book
    sequence
    character(len=12) :: author
    integer :: year
  end type book
  type shelf_t
    sequence
    integer :: n
    type(book) :: items(6)
  end type shelf_t
  type(shelf_t), intent(in) :: s
  character, intent(in) :: c
  integer :: r(count(s%items(1:s%n)%author(2:2) == c))
  r = pack(s%items(1:s%n)%year, s%items(1:s%n)%author(2:2) == c)
end function picks

subroutine external_shelf
  implicit none
  type book
    sequence
    character(len=12) :: author
    integer :: year
  end type book
  type shelf_t
    sequence
    integer :: n
    type(book) :: items(6)
  end type shelf_t
  interface
    function picks(s, c) result(r)
      type book
        sequence
        character(len=12) :: author
        integer :: year
      end type book
      type shelf_t
        sequence
        integer :: n
        type(book) :: items(6)
      end type shelf_t
      type(shelf_t), intent(in) :: s
      character, intent(in) :: c
      integer :: r(count(s%items(1:s%n)%author(2:2) == c))
    end function
  end interface
  type(shelf_t) :: sh
  sh%n = 4
  sh%items = (/ book('Austen', 1815), book('Bronte', 1847), book('Asimov', 1950), book('Eliot', 1871), &
           book('Alcott', 1868), book('Xl', 1) /)
  write(*,'(i0,6i5)') size(picks(sh, 'l')), picks(sh, 'l')
  sh%n = 6
  write(*,'(i0,6i5)') size(picks(sh, 'l')), picks(sh, 'l')
end subroutine external_shelf

! Allocatable and pointer components, sections and a vector subscript
subroutine bag_results
  implicit none
  type bag
    integer :: n
    integer, allocatable :: a(:)
    integer, pointer :: p(:) => null()
  end type bag
  type(bag) :: b
  integer :: idx(3) = (/ 3, 1, 2 /)
  b%n = 4
  allocate(b%a(6), b%p(5))
  b%a = (/ 5, -1, 7, 0, 9, 2 /)
  b%p = (/ 1, 2, 3, 4, 5 /)
  write(*,'(i0,10i4)') size(pos(b)), pos(b)
  write(*,'(i0,10i4)') size(odd(b)), odd(b)
  write(*,'(i0,10i4)') size(pick(b, idx)), pick(b, idx)
contains
  function pos(s) result(r)
    type(bag), intent(in) :: s
    integer :: r(count(s%a(1:s%n) > 0))
    r = pack(s%a(1:s%n), s%a(1:s%n) > 0)
  end function pos
  function odd(s) result(r)
    type(bag), intent(in) :: s
    integer :: r(sum(mod(s%p(1:size(s%p):2), 2)))
    r = 1
  end function odd
  function pick(s, k) result(r)
    type(bag), intent(in) :: s
    integer, intent(in) :: k(:)
    integer :: r(maxval(s%a(k)))
    r = 0
  end function pick
end subroutine bag_results
