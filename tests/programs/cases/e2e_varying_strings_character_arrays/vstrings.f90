! Varying-length strings held as allocatable arrays of characters.
module vstrings
  implicit none
  private
  type, public :: vstring
    character(len=1), allocatable :: c(:)
  end type vstring
  public :: assignment(=), operator(//), operator(==), operator(<), vlen, char_of, &
            split_words, upper, vreplace
  interface assignment(=)
    module procedure from_char, to_char
  end interface
  interface operator(//)
    module procedure cat_vv, cat_vc, cat_cv
  end interface
  interface operator(==)
    module procedure eq_vv, eq_vc
  end interface
  interface operator(<)
    module procedure lt_vv
  end interface
contains
  subroutine from_char(v, s)
    type(vstring), intent(out) :: v
    character(len=*), intent(in) :: s
    integer :: i
    allocate (v%c(len(s)))
    do i = 1, len(s)
      v%c(i) = s(i:i)
    end do
  end subroutine from_char
  subroutine to_char(s, v)
    character(len=*), intent(out) :: s
    type(vstring), intent(in) :: v
    s = char_of(v)
  end subroutine to_char
  pure integer function vlen(v)
    type(vstring), intent(in) :: v
    vlen = 0
    if (allocated(v%c)) vlen = size(v%c)
  end function vlen
  function char_of(v) result(s)
    type(vstring), intent(in) :: v
    character(len=vlen(v)) :: s
    integer :: i
    do i = 1, len(s)
      s(i:i) = v%c(i)
    end do
  end function char_of
  function cat_vv(a, b) result(r)
    type(vstring), intent(in) :: a, b
    type(vstring) :: r
    allocate (r%c(vlen(a) + vlen(b)))
    if (vlen(a) > 0) r%c(1:vlen(a)) = a%c
    if (vlen(b) > 0) r%c(vlen(a)+1:) = b%c
  end function cat_vv
  function cat_vc(a, s) result(r)
    type(vstring), intent(in) :: a
    character(len=*), intent(in) :: s
    type(vstring) :: r, t
    t = s
    r = cat_vv(a, t)
  end function cat_vc
  function cat_cv(s, a) result(r)
    character(len=*), intent(in) :: s
    type(vstring), intent(in) :: a
    type(vstring) :: r, t
    t = s
    r = cat_vv(t, a)
  end function cat_cv
  logical function eq_vv(a, b)
    type(vstring), intent(in) :: a, b
    eq_vv = char_of(a) == char_of(b)
  end function eq_vv
  logical function eq_vc(a, s)
    type(vstring), intent(in) :: a
    character(len=*), intent(in) :: s
    eq_vc = char_of(a) == s
  end function eq_vc
  logical function lt_vv(a, b)
    type(vstring), intent(in) :: a, b
    lt_vv = llt(char_of(a), char_of(b))
  end function lt_vv
  function upper(v) result(r)
    type(vstring), intent(in) :: v
    type(vstring) :: r
    integer :: i, k
    r = v
    do i = 1, vlen(r)
      k = iachar(r%c(i))
      if (k >= 97 .and. k <= 122) r%c(i) = achar(k - 32)
    end do
  end function upper
  subroutine split_words(text, words, n)
    character(len=*), intent(in) :: text
    type(vstring), intent(out) :: words(:)
    integer, intent(out) :: n
    integer :: b, e
    n = 0
    e = 0
    do
      b = verify(text(e+1:), ' ')
      if (b == 0) exit
      b = b + e
      e = index(text(b:), ' ') 
      if (e == 0) then
        e = len(text)
      else
        e = b + e - 2
      end if
      if (n == size(words)) exit
      n = n + 1
      words(n) = text(b:e)
    end do
  end subroutine split_words
  function vreplace(v, old, new) result(r)
    type(vstring), intent(in) :: v
    character(len=*), intent(in) :: old, new
    type(vstring) :: r
    character(len=vlen(v)) :: s
    integer :: k, p
    s = char_of(v)
    r = ''
    p = 1
    do
      k = index(s(p:), old)
      if (k == 0) exit
      r = r // s(p:p+k-2) // new
      p = p + k - 1 + len(old)
    end do
    r = r // s(p:)
  end function vreplace
end module vstrings
