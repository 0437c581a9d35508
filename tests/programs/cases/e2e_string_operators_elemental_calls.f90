module strops
  implicit none
  integer :: pad_width = 6
  type rec
    character(len=8) :: name
    integer :: n
  end type rec
  interface operator(.cat.)
    module procedure cat_sp
  end interface
  interface assignment(=)
    module procedure rec_from_text
  end interface
  interface fmt
    module procedure fmt_int, fmt_real
  end interface
contains
  function cat_sp(a, b) result(c)
    character(len=*), intent(in) :: a, b
    character(len=len(a) + len(b) + 1) :: c
    c = a // ' ' // b
  end function cat_sp
  subroutine rec_from_text(r, s)
    type(rec), intent(out) :: r
    character(len=*), intent(in) :: s
    integer :: p
    p = index(s, ':')
    r%name = s(:p-1)
    read(s(p+1:), *) r%n
  end subroutine rec_from_text
  function fmt_int(i) result(s)
    integer, intent(in) :: i
    character(len=pad_width) :: s
    write(s, '(i6)') i
    s = adjustl(s)
  end function fmt_int
  function fmt_real(x) result(s)
    real, intent(in) :: x
    character(len=pad_width + 4) :: s
    write(s, '(f10.3)') x
  end function fmt_real
  elemental subroutine axpy(y, a, x)
    real, intent(inout) :: y
    real, intent(in) :: a, x
    y = y + a * x
  end subroutine axpy
  recursive function stars(n) result(s)
    integer, intent(in) :: n
    character(len=n) :: s
    character(len=n) :: work
    if (n == 0) then
      s = ''
      return
    end if
    work(1:1) = '*'
    if (n > 1) work(2:) = stars(n - 1)
    s = work
  end function stars
end module strops

program s1
  use strops
  implicit none
  type(rec) :: r, rs(3)
  real :: y(5), x(5)
  integer :: i, k
  character(len=7) :: w(4) = (/ 'alpha  ', 'be     ', 'gam    ', 'de     ' /)
  character(len=7) :: v(4)
  integer :: itr(4)
  real :: rr(2)
  character(len=3) :: sf
  character(len=6) :: stmt
  stmt(sf) = '<' // sf // '>'
  write(*,'(a,"|")') 'abc' .cat. 'de' .cat. 'f'
  write(*,'(i3)') len('x' .cat. w(1))
  r = 'widget: 42'
  write(*,'(a,i5)') r%name, r%n
  rs(2) = 'gear:7'
  rs(1) = r
  rs(3) = 'nut:   -3'
  write(*,'(3(a8,i4))') rs
  write(*,'(a,"|",a,"|")') fmt(12345), fmt(2.5)
  write(*,'(i3,i3)') len(fmt(1)), len(fmt(1.0))
  y = 1.0
  x = (/ (real(i), i = 1, 5) /)
  call axpy(y, 2.0, x)
  call axpy(y(1:3), x(3:5), 0.5)
  write(*,'(5f7.2)') y
  do k = 0, 4
    write(*,'(i2,1x,a,"|")') k, stars(k)
  end do
  v = merge(w, adjustr(w), (/ .true., .false., .true., .false. /))
  write(*,'(4("[",a,"]"))') v
  i = 2
  write(*,'(a,i3,i3)') 'size dim', size(rs%n), size(reshape(x, (/ 1, 5 /)), i)
  itr(1:3) = transfer(rs(1), itr)
  write(*,'(a,i4)') 'transfer n', itr(3)
  rr = transfer(transfer((/ 1.5, -2.25 /), (/ 0_8 /)), rr)
  write(*,'(2f7.3)') rr
  write(*,'(a)') stmt('ab ') // stmt('xyz')
end program s1
