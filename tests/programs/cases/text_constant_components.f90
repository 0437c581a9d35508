module names_mod
  implicit none
  type entry
    integer :: count = 0
    character(len=6) :: key = 'none'
    character(len=3) :: vals(2) = (/ 'v1 ', 'v2 ' /)
  end type entry
  character(len=*), parameter :: greeting = 'Hello, world'
  character(len=4), parameter :: codes(3) = (/ 'AAAA', 'BBBB', 'CCCC' /)
  type(entry), parameter :: blank_entry = entry(-1, 'blank', (/ 'x  ', 'y  ' /))
contains
  elemental function upper(c) result(u)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: u
    integer :: i, k
    do i = 1, len(c)
      k = iachar(c(i:i))
      if (k >= 97 .and. k <= 122) then
        u(i:i) = achar(k - 32)
      else
        u(i:i) = c(i:i)
      end if
    end do
  end function upper
  function initials(words) result(r)
    character(len=*), intent(in) :: words(:)
    character(len=size(words)) :: r
    integer :: i
    do i = 1, size(words)
      r(i:i) = words(i)(1:1)
    end do
  end function initials
end module names_mod

program char_components
  use names_mod
  implicit none
  type(entry) :: e, list(3)
  character(len=6) :: words(4)
  character(len=10) :: long
  character(len=2) :: short
  character(len=3) :: c3(2,2)
  integer :: i
  character(len=7) :: buf1
  character(len=5) :: buf2
  equivalence (buf1(3:), buf2)
  common /textblk/ long, short

  write(*,'(A,"|",A,"|",I3)') e%key, e%vals(2), e%count
  e = entry(5, 'toolongkey', (/ 'abcd', 'e   ' /))
  write(*,'(A,"|",A,"|",A,"|",I3)') e%key, e%vals(1), e%vals(2), e%count
  e = entry(1, 'k', (/ 'p', 'q' /))
  write(*,'("[",A,"][",A,"]")') e%key, e%vals(1)
  write(*,'(A,"|",A,"|",I3)') blank_entry%key, blank_entry%vals(2), blank_entry%count
  list = blank_entry
  list(2)%key = greeting(8:)
  list(3)%vals(1) = codes(2)(2:)
  do i = 1, 3
    write(*,'(I1,1X,A,1X,A,1X,A)') i, list(i)%key, list(i)%vals
  end do
  write(*,'(A)') greeting(1:5) // codes(3)(1:2) // greeting(len(greeting):)
  write(*,'(I0,1X,I0)') len(greeting), len(codes)
  words = (/ 'alpha ', 'beta  ', 'gamma ', 'omega ' /)
  write(*,'(4(A,1X))') upper(words)
  write(*,'(A)') upper('mixed Case 123')
  write(*,'(A)') initials(words)
  write(*,'(A)') initials(upper(words(2:4)))
  write(*,'(A)') upper(initials(list%key))
  where (words(:)(1:1) == 'a' .or. words(:)(1:1) == 'o') words = upper(words)
  write(*,'(4(A,1X))') words
  c3 = reshape((/ 'ab', 'cd', 'ef', 'gh' /), (/ 2, 2 /))
  write(*,'(4("[",A,"]"))') c3
  c3(1,:) = upper(c3(2,:))
  write(*,'(4("[",A,"]"))') c3
  buf1 = 'ABCDEFG'
  write(*,'(A)') buf2
  buf2(2:3) = 'xy'
  write(*,'(A)') buf1
  long = 'common-txt'
  short = 'zz'
  call show_common()
  call pass_sub(long(3:8), words(1)(2:4) // 'xx')
contains
  subroutine show_common()
    character(len=12) :: all
    common /textblk/ all
    write(*,'(A)') all
  end subroutine
  subroutine pass_sub(a, b)
    character(len=*), intent(in) :: a, b
    write(*,'(A,I2,1X,A,I2)') a, len(a), b, len(b)
  end subroutine
end program char_components
