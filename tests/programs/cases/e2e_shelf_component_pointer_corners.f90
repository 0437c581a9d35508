module shelf
  implicit none
  private
  public :: book, shelf_t, add_book, titles_by, ptr_years, default_book, bump, fresh, lend_all
  type book
    character(len=24) :: title = '?'
    character(len=12) :: author = '?'
    integer :: year = 0
    logical :: lent = .false.
  end type book
  type shelf_t
    private
    integer :: n = 0
    type(book) :: items(20)
  end type shelf_t
  type(book), parameter :: default_book = book('untitled', 'anon', 1900, .false.)
  type(book), parameter :: seeds(3) = (/ book('Dune', 'Herbert', 1965, .false.), &
       book('Emma', 'Austen', 1815, .true.), book('Ulysses', 'Joyce', 1922, .false.) /)
contains
  subroutine add_book(s, b)
    type(shelf_t), intent(inout) :: s
    type(book), intent(in) :: b
    if (s%n == 0) then
      s%items(1:3) = seeds
      s%n = 3
    end if
    s%n = s%n + 1
    s%items(s%n) = b
  end subroutine add_book
  function titles_by(s, initial) result(r)
    type(shelf_t), intent(in) :: s
    character, intent(in) :: initial
    character(len=24) :: r(n_by(s, initial))
    r = pack(s%items(1:s%n)%title, s%items(1:s%n)%author(1:1) == initial)
  end function titles_by
  pure integer function n_by(s, initial)
    type(shelf_t), intent(in) :: s
    character, intent(in) :: initial
    n_by = count(s%items(1:s%n)%author(1:1) == initial)
  end function n_by
  function ptr_years(s) result(p)
    type(shelf_t), intent(in), target :: s
    integer, pointer :: p(:)
    p => s%items(1:s%n:2)%year
  end function ptr_years
  subroutine bump(y, n)
    integer, intent(in) :: n
    integer, intent(inout) :: y(n)
    y = y + 100
  end subroutine bump
  subroutine fresh(b)
    type(book), intent(out) :: b
    b%title = trim(b%title) // '!'
  end subroutine fresh
  subroutine lend_all(s, flag)
    type(shelf_t), intent(inout) :: s
    logical, intent(in) :: flag
    where (s%items(1:s%n)%year > 1900) s%items(1:s%n)%lent = flag
  end subroutine lend_all
end module shelf

program probe1
  use shelf
  implicit none
  type(shelf_t), target :: s
  type(book) :: b
  integer, pointer :: yp(:)
  character(len=24), allocatable :: t(:)
  integer :: i, k, n_lo
  character(len=20) :: recs(3)
  complex :: z, w
  complex(kind(1.0d0)) :: zd

  call add_book(s, book('Hamlet', 'Shakespeare', 1603, .false.))
  call add_book(s, book('Jane Eyre', 'Bronte', 1847, .false.))
  call add_book(s, default_book)
  allocate(t(size(titles_by(s, 'A'))))
  t = titles_by(s, 'A')
  write(*,'(a,i0,1x,a)') 'by A: ', size(t), trim(t(1))
  write(*,'(a,i0)') 'by S: ', size(titles_by(s, 'S'))
  yp => ptr_years(s)
  write(*,'(a,10i6)') 'odd years:', yp
  call bump(yp, size(yp))
  write(*,'(a,10i6)') 'bumped:', yp
  yp(2) = -1
  write(*,'(a,10i6)') 'via ptr:', ptr_years(s)
  write(*,'(a,i0)') 'sum of years: ', sum(ptr_years(s))
  b = book('x', 'y', 1, .true.)
  call fresh(b)
  write(*,'(3a,i5,l2)') trim(b%title), ' ', trim(b%author), b%year, b%lent
  call lend_all(s, .true.)

  ! integer arithmetic corners
  write(*,'(8i5)') -7/2, mod(-7,2), modulo(-7,2), 7/(-2), mod(7,-2), modulo(7,-2), 2**(-1), (-2)**3
  write(*,'(4i5)') 1**(-3), (-1)**(-3), (-1)**4, 0**0
  write(*,'(4f10.5)') 2.0**(-2), (-8.0)**3, 10.0**0.5, 2.0d0**(-0.5d0)
  do i = 10, 1, -3
  end do
  k = 0
  n_lo = 5
  do i = n_lo, n_lo - 1
    k = k + 1
  end do
  write(*,'(a,i0,a,i0)') 'index after loops: ', i, ' trips ', k
  select case (k == 0)
  case (.true.)
    write(*,'(a)') 'logical case true'
  case default
    write(*,'(a)') 'logical case default'
  end select
  write(recs, '(a,i3)') ('rec', i, i = 1, 3)
  write(*,'(3(a,"/"))') recs
  write(recs, '(3(a,i2))') 'a', 1, 'b', 2, 'c', 3
  write(*,'(3(a,"/"))') recs
  z = (3.0, 4.0)
  w = conjg(z) * z
  zd = cmplx(1.0, -1.0, kind(1.0d0))
  write(*,'(6f9.4)') abs(z), real(w), aimag(sqrt(z)), real(exp((0.0, 3.14159265))), aimag(log(z)), real(sqrt(zd))
  write(*,'(2f9.4)') z / (1.0, 1.0)
  write(*,'(a,f9.4)') 'zd**2 imag', aimag(zd**2)
  write(*,'(3(i3))') ((i*k, k = 1, i), i = 1, 2)
end program probe1
