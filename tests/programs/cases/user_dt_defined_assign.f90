! Defined assignment and operators on a string-like type with a POINTER
! buffer: deep copies through ASSIGNMENT(=) (scalar and elemental forms),
! assignment from CHARACTER, // and == as defined operators, generics
! resolved by rank, and procedures passed as arguments.
module vstring_mod
  implicit none
  type vstr
    character, pointer :: buf(:) => null()
  end type vstr
  interface assignment(=)
    module procedure assign_vv, assign_vc, assign_cv
  end interface
  interface operator(//)
    module procedure cat_vv, cat_vc
  end interface
  interface operator(==)
    module procedure eq_vv
  end interface
  interface vlen
    module procedure vlen_s, vlen_a
  end interface
  integer, save :: copies = 0
contains
  subroutine set(v, c)
    type(vstr), intent(inout) :: v
    character(len=*), intent(in) :: c
    integer :: i
    if (associated(v%buf)) deallocate(v%buf)
    allocate(v%buf(len(c)))
    do i = 1, len(c)
      v%buf(i) = c(i:i)
    end do
  end subroutine set
  elemental subroutine assign_vv(a, b)
    type(vstr), intent(inout) :: a
    type(vstr), intent(in) :: b
    if (associated(a%buf)) deallocate(a%buf)
    if (associated(b%buf)) then
      allocate(a%buf(size(b%buf)))
      a%buf = b%buf
    end if
  end subroutine assign_vv
  subroutine assign_vc(a, c)
    type(vstr), intent(inout) :: a
    character(len=*), intent(in) :: c
    call set(a, c)
    copies = copies + 1
  end subroutine assign_vc
  subroutine assign_cv(c, a)
    character(len=*), intent(out) :: c
    type(vstr), intent(in) :: a
    integer :: i
    c = ''
    if (.not. associated(a%buf)) return
    do i = 1, min(len(c), size(a%buf))
      c(i:i) = a%buf(i)
    end do
  end subroutine assign_cv
  function cat_vv(a, b) result(r)
    type(vstr), intent(in) :: a, b
    type(vstr) :: r
    allocate(r%buf(vlen(a) + vlen(b)))
    if (vlen(a) > 0) r%buf(1:vlen(a)) = a%buf
    if (vlen(b) > 0) r%buf(vlen(a) + 1:) = b%buf
  end function cat_vv
  function cat_vc(a, c) result(r)
    type(vstr), intent(in) :: a
    character(len=*), intent(in) :: c
    type(vstr) :: r, t
    call set(t, c)
    r = cat_vv(a, t)
    deallocate(t%buf)
  end function cat_vc
  logical function eq_vv(a, b)
    type(vstr), intent(in) :: a, b
    eq_vv = vlen(a) == vlen(b)
    if (eq_vv .and. vlen(a) > 0) eq_vv = all(a%buf == b%buf)
  end function eq_vv
  integer function vlen_s(a)
    type(vstr), intent(in) :: a
    vlen_s = 0
    if (associated(a%buf)) vlen_s = size(a%buf)
  end function vlen_s
  function vlen_a(a) result(n)
    type(vstr), intent(in) :: a(:)
    integer :: n(size(a)), i
    do i = 1, size(a)
      n(i) = vlen_s(a(i))
    end do
  end function vlen_a
  subroutine apply(a, f)
    type(vstr), intent(inout) :: a(:)
    interface
      character function f(c)
        character, intent(in) :: c
      end function f
    end interface
    integer :: i, j
    do i = 1, size(a)
      do j = 1, vlen(a(i))
        a(i)%buf(j) = f(a(i)%buf(j))
      end do
    end do
  end subroutine apply
  character function upper(c)
    character, intent(in) :: c
    upper = c
    if (c >= 'a' .and. c <= 'z') upper = achar(iachar(c) - 32)
  end function upper
  character function rot13(c)
    character, intent(in) :: c
    integer :: k
    rot13 = c
    k = iachar(c)
    if (k >= iachar('a') .and. k <= iachar('z')) rot13 = achar(mod(k - 97 + 13, 26) + 97)
    if (k >= iachar('A') .and. k <= iachar('Z')) rot13 = achar(mod(k - 65 + 13, 26) + 65)
  end function rot13
end module vstring_mod

program defined_assign
  use vstring_mod
  implicit none
  type(vstr) :: a, b, c, words(4), saved(4)
  character(len=30) :: out
  integer :: i

  a = 'hello'
  b = a
  b%buf(1) = 'j'
  out = a
  write (*, '(a,a)') 'a = ', trim(out)
  out = b
  write (*, '(a,a)') 'b = ', trim(out)
  c = a // ', ' // 'world'
  out = c
  write (*, '(a,a,i3)') 'c = ', trim(out), vlen(c)
  write (*, '(a,l2,l2)') 'a==b, a==a', a == b, a == a
  b = 'hello'
  write (*, '(a,l2)') 'a==b now', a == b

  words(1) = 'alpha'
  words(2) = 'be'
  words(3) = 'gamma ray'
  words(4) = ''
  saved = words
  write (*, '(a,4i3)') 'lengths', vlen(words)
  call apply(words, upper)
  call apply(words(1:3:2), rot13)
  do i = 1, 4
    out = words(i)
    write (*, '(i2,1x,a,1x,a)', advance='no') i, '"' // trim(out) // '"', 'saved:'
    out = saved(i)
    write (*, '(1x,a)') '"' // trim(out) // '"'
  end do
  saved(2:3) = words(2:3)
  out = saved(3)
  write (*, '(a,a)') 'saved(3) = ', trim(out)
  write (*, '(a,4l2)') 'same', (saved(i) == words(i), i = 1, 4)
  write (*, '(a,i0)') 'char assignments ', copies
end program defined_assign
