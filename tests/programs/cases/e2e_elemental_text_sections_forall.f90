module textops
  implicit none
  type word
    character(len=8) :: text
    integer :: freq
  end type word
contains
  elemental function shout(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, c
    r = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= 97 .and. c <= 122) r(i:i) = achar(c - 32)
    end do
  end function shout
  elemental function pad_to(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=12) :: r
    r = repeat('.', max(0, n - len_trim(s))) // s
  end function pad_to
  elemental function tagged(w, mark) result(r)
    type(word), intent(in) :: w
    character, intent(in), optional :: mark
    character(len=10) :: r
    if (present(mark)) then
      r = mark // trim(w%text) // mark
    else
      r = '<' // trim(w%text) // '>'
    end if
  end function tagged
  elemental integer function vowels(s)
    character(len=*), intent(in) :: s
    integer :: i
    vowels = 0
    do i = 1, len(s)
      if (index('aeiouAEIOU', s(i:i)) > 0) vowels = vowels + 1
    end do
  end function vowels
  subroutine show(list)
    character(len=*), intent(in) :: list(:)
    integer :: i
    write(*,'(i0,":",10(1x,a))') size(list), (trim(list(i)), i = 1, size(list))
  end subroutine show
end module textops

program elemental_text
  use textops
  implicit none
  type(word) :: ws(6)
  character(len=8) :: a(6), b(6)
  character(len=12) :: c(6)
  character(len=10) :: t(6)
  integer :: i, v(6)

  ws = (/ word('apple', 3), word('kiwi', 1), word('banana', 5), word('fig', 2), &
          word('orange', 4), word('plum', 0) /)
  a = ws%text
  b = shout(a)
  write(*,'(6(a,1x))') b
  b(2:5) = shout(ws(5:2:-1)%text)
  write(*,'(6(a,1x))') b
  c = pad_to(ws%text, ws%freq + 4)
  write(*,'(6("[",a,"]"))') c
  t = tagged(ws)
  write(*,'(6(a,1x))') t
  t(1:3) = tagged(ws(4:6), '*')
  write(*,'(6(a,1x))') t
  v = vowels(ws%text)
  write(*,'(6i3)') v
  where (v >= 2)
    a = shout(a)
  elsewhere
    a = '-'
  end where
  write(*,'(6(a,1x))') a
  forall (i = 1:6, ws(i)%freq > 1) b(i) = shout(ws(i)%text(1:3))
  write(*,'(6(a,1x))') b
  call show(shout(ws(1:3)%text))
  call show((/ shout('x') // '  ', shout('yz') // ' ' /))
  write(*,'(6(a,1x))') shout(ws%text(2:4))
  write(*,'(i0)') sum(vowels(shout(ws%text)))
  a(1)(3:5) = shout(a(2)(1:3))
  b = shout(a)
  write(*,'(a)') b(1)
  write(*,'(6(a,1x))') (trim(shout(pad_to(ws(i)%text, 9))), i = 1, 6, 2)
end program elemental_text
