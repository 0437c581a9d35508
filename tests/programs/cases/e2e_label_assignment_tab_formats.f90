module labels
  implicit none
  type label
     character(len=6) :: tag = 'none'
     integer :: n = 0
  end type label
  interface assignment(=)
     module procedure from_text
  end interface
  interface operator(//)
     module procedure cat_label
  end interface
  interface operator(<)
     module procedure lt_label
  end interface
contains
  elemental subroutine from_text(l, s)
    type(label), intent(out) :: l
    character(*), intent(in) :: s
    l%tag = s
    l%n = len_trim(s)
  end subroutine from_text
  elemental function cat_label(a, b) result(c)
    type(label), intent(in) :: a, b
    type(label) :: c
    c%tag = trim(a%tag) // b%tag
    c%n = a%n + b%n
  end function cat_label
  elemental logical function lt_label(a, b)
    type(label), intent(in) :: a, b
    lt_label = llt(a%tag, b%tag)
  end function lt_label
end module labels
program label_tab_formats
  use labels
  implicit none
  type(label) :: l(5), m(5)
  character(len=4) :: words(5)
  character(len=80) :: line, fmt
  integer :: i, j, k, v(6)
  real :: x
  words = (/ 'pear', 'fig ', 'kiwi', 'date', 'lime' /)
  l = words
  print '(5(a6,i2,1x))', (l(i)%tag, l(i)%n, i = 1, 5)
  m = l(5:1:-1) // l
  print '(5(a6,i3,1x))', (m(i)%tag, m(i)%n, i = 1, 5)
  l(2:5) = l(1:4)%tag
  print '(5(a6,i2,1x))', (l(i)%tag, l(i)%n, i = 1, 5)
  print '(5l2)', l < m
  print '(5l2)', m(3) < l
  ! tabbing: T backwards overwrites, TL, TR
  write (line, '(a10,t3,a3,tr2,i3,tl6,a2)') 'abcdefghij', 'XYZ', 42, '**'
  print '(a)', '[' // trim(line) // ']'
  write (line, '(t20,a,t1,a,t10,i4)') 'end', 'start', -7
  print '(a)', '[' // trim(line) // ']'
  ! run-time format with reversion
  write (fmt, '(a,i0,a,i0,a)') '(', 2, '(i3,":"),/,(', 3, 'i4))'
  write (*, fmt) (i * i, i = 1, 11)
  ! reading with T editing
  line = '12345678901234567890'
  read (line, '(t5,i3,tl5,i2,t18,i3,t1,i1)') v(1:4)
  print '(4i6)', v(1:4)
  read (line, '(tr3,f4.1,t1,i2)') x, j
  print '(f8.2,i4)', x, j
  write (fmt, '("(",i0,"x,a,t",i0,",a)")') 4, 2
  write (line, fmt) 'AB', 'cd'
  print '(a)', '[' // trim(line) // ']'
  k = 3
  write (fmt, '(a,i0,a)') '(i', k, ',sp,i5,ss,i5,bz)'
  write (*, fmt) 7, 8, 9
end program label_tab_formats
