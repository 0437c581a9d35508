! Namelist values reached through a section or a component path are read
! element by element: there an unquoted value for a CHARACTER item is 181
! and a parenthesized value for a non-COMPLEX one 184, while a whole array
! or an element start takes unquoted words; a section takes at most its
! elements (190), in the order of its stride.
program namelist_section_path_values
  implicit none
  type rec
    character(len=4) :: tag
    integer :: n
  end type
  character(len=4) :: cs(3)
  integer :: iv(4), ios
  type(rec) :: r
  character(len=40) :: line
  namelist /grp/ cs, iv, r
  cs = '-'
  iv = 0
  r = rec('-', 0)
  call get('&grp cs(1:2) = abc /')
  call get('&grp cs(1:2) = "ab", ''cd'' /')
  call get('&grp cs(2) = xy zw /')
  call get('&grp r%tag = abc /')
  call get('&grp r%n = (1,2) /')
  call get('&grp iv(4:1:-1) = 5, 6, 7, 8 /')
  call get('&grp iv(2:3) = 1, 2, 3 /')
  call get('&grp iv(1:3) = 1, 2*, 9 /')
contains
  subroutine get(text)
    character(len=*), intent(in) :: text
    line = text
    read (line, nml=grp, iostat=ios)
    print '(i4,3(1x,"[",a,"]"),4i3,1x,a,i3)', ios, cs, iv, r%tag, r%n
  end subroutine
end program
