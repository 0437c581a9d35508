! A growing stack of REAL(8) values and a dictionary of user words.
module wordstack
  implicit none
  private
  integer, parameter, public :: wp = kind(1.0d0), namelen = 12, bodylen = 120
  type, public :: stack
    real(wp), allocatable :: v(:)
    integer :: n = 0
  end type stack
  type, public :: entry
    character(len=namelen) :: name = ' '
    character(len=bodylen) :: body = ' '
  end type entry
  type(entry), save, public :: dict(20)
  integer, save, public :: ndict = 0
  public :: push, pop, peek, upper, find_word, define, next_token, fmt_stack
contains
  subroutine push(s, x)
    type(stack), intent(inout) :: s
    real(wp), intent(in) :: x
    real(wp), allocatable :: t(:)
    if (.not. allocated(s%v)) allocate (s%v(2))
    if (s%n == size(s%v)) then
      allocate (t(2*size(s%v)))
      t(1:s%n) = s%v(1:s%n)
      deallocate (s%v)
      allocate (s%v(size(t)))
      s%v(1:s%n) = t(1:s%n)
      deallocate (t)
    end if
    s%n = s%n + 1
    s%v(s%n) = x
  end subroutine push
  function pop(s, ok) result(x)
    type(stack), intent(inout) :: s
    logical, intent(inout) :: ok
    real(wp) :: x
    x = 0.0_wp
    if (s%n < 1) then
      ok = .false.
      return
    end if
    x = s%v(s%n)
    s%n = s%n - 1
  end function pop
  real(wp) function peek(s)
    type(stack), intent(in) :: s
    peek = s%v(s%n)
  end function peek
  elemental function upper(c) result(u)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: u
    integer :: i, k
    do i = 1, len(c)
      k = iachar(c(i:i))
      if (k >= iachar('a') .and. k <= iachar('z')) k = k - 32
      u(i:i) = achar(k)
    end do
  end function upper
  integer function find_word(w)
    character(len=*), intent(in) :: w
    integer :: i
    find_word = 0
    do i = ndict, 1, -1
      if (dict(i)%name == upper(w)) then
        find_word = i
        return
      end if
    end do
  end function find_word
  subroutine define(w, body)
    character(len=*), intent(in) :: w, body
    integer :: i
    i = find_word(w)
    if (i == 0) then
      ndict = ndict + 1
      i = ndict
    end if
    dict(i)%name = upper(w)
    dict(i)%body = adjustl(body)
  end subroutine define
  ! Cut the first blank-separated token off line; tok is blank at the end.
  subroutine next_token(line, tok)
    character(len=*), intent(inout) :: line
    character(len=*), intent(out) :: tok
    integer :: b, e
    b = verify(line, ' ')
    if (b == 0) then
      tok = ' '
      line = ' '
      return
    end if
    e = scan(line(b:), ' ')
    if (e == 0) then
      e = len(line) + 1
    else
      e = b + e - 1
    end if
    tok = line(b:e-1)
    line = line(e:)
  end subroutine next_token
  function fmt_stack(s) result(text)
    type(stack), intent(in) :: s
    character(len=200) :: text
    character(len=40) :: f
    if (s%n == 0) then
      text = '<empty>'
    else
      write (f, '(a, i0, a)') '(i0, ":", ', s%n, '(1x, g12.5))'
      write (text, f) s%n, s%v(1:s%n)
    end if
  end function fmt_stack
end module wordstack
