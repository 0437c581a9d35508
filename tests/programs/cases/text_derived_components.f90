module text_utils
  implicit none
  type person
    character(len=12) :: first
    character(len=16) :: last
    integer :: age
  end type person
  type tagged
    character(len=3) :: tag(4)
    character(len=8) :: label
  end type tagged
contains
  function join(parts, sep) result(s)
    character(len=*), intent(in) :: parts(:), sep
    character(len=sum(len_trim(parts)) + max(size(parts)-1,0)*len(sep)) :: s
    integer :: i, p, l
    p = 1
    do i = 1, size(parts)
      l = len_trim(parts(i))
      s(p:p+l-1) = parts(i)(1:l)
      p = p + l
      if (i < size(parts)) then
        s(p:p+len(sep)-1) = sep
        p = p + len(sep)
      end if
    end do
  end function join
  function pad_center(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: r
    integer :: l, off
    l = len_trim(adjustl(s))
    off = (w - l) / 2
    r = ' '
    if (l > w) then
      r = adjustl(s)
    else
      r(off+1:off+l) = adjustl(s)
    end if
  end function pad_center
  integer function count_char(s, c)
    character(len=*), intent(in) :: s
    character, intent(in) :: c
    integer :: i
    count_char = 0
    do i = 1, len(s)
      if (s(i:i) == c) count_char = count_char + 1
    end do
  end function
  subroutine swap_str(a, b)
    character(len=*), intent(inout) :: a, b
    character(len=max(len(a),len(b))) :: t
    t = a
    a = b
    b = t
  end subroutine
end module text_utils

program derived_text
  use text_utils
  implicit none
  type(person) :: staff(3)
  type(tagged) :: t
  character(len=8) :: words(4) = (/ 'alpha   ', 'be      ', 'gamma   ', 'delta   ' /)
  character(len=5) :: a5
  character(len=9) :: b9
  character(len=20) :: dyn
  integer :: i

  staff(1) = person('Ada', 'Lovelace', 36)
  staff(2) = person('Alan', 'Turing', 41)
  staff(3) = person('Grace', 'Hopper', 85)
  do i = 1, 3
    write(*,'(A,"|",I3,"|",I3)') full_name(staff(i)), len(full_name(staff(i))), staff(i)%age
  end do
  write(*,'(A)') join(words, ', ')
  write(*,'(I0)') len(join(words, ', '))
  write(*,'(A)') join(words(2:3), '--')
  write(*,'(A)') join(words(4:4), '--')
  write(*,'("[",A,"]")') pad_center('abc', 9)
  write(*,'("[",A,"]")') pad_center('  hello', 11)
  write(*,'("[",A,"]")') pad_center('toolongstring', 5)
  write(*,'(I0)') count_char(join(words, ','), 'a')
  t%tag = (/ 'ab ', 'cde', 'f  ', 'ghi' /)
  t%label = 'lbl'
  write(*,'(4("<",A,">"))') t%tag
  write(*,'(4("<",A,">"))') t%tag(:)(2:3)
  write(*,'(A)') t%tag(2)(1:2) // t%label(1:2) // staff(2)%last(3:5)
  staff(1)%first(1:1) = 'E'
  write(*,'(A)') staff(1)%first
  write(*,'(3A)') (staff(i)%last(1:1), i = 1, 3)
  a5 = 'short'
  b9 = 'longerone'
  call swap_str(a5, b9)
  write(*,'("[",A,"][",A,"]")') a5, b9
  words(1:3) = words(2:4)
  write(*,'(4(A,1X))') words
  words = adjustr(words)
  write(*,'(4("|",A))') words
  write(*,'(4I3)') len_trim(words), index(words, 'a'), scan(words, 'lm', .true.)
  dyn = trim(staff(3)%first) // '-' // trim(staff(3)%last)
  write(*,'(A,I3)') trim(dyn), len_trim(dyn)
  dyn = dyn(3:7)
  write(*,'(A,I3)') trim(dyn), len_trim(dyn)
  dyn = repeat('xy', 3) // dyn
  write(*,'(A,I3)') trim(dyn), len_trim(dyn)
  if (any(staff%last == 'Turing')) write(*,'(A)') 'found Turing'
  write(*,'(L1)') all(staff%first /= '')
contains
  function full_name(p) result(r)
    type(person), intent(in) :: p
    character(len=len_trim(p%first) + len_trim(p%last) + 1) :: r
    r = trim(p%first) // ' ' // trim(p%last)
  end function full_name
end program derived_text
