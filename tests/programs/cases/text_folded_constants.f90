program folded_text
  implicit none
  character(len=*), parameter :: base = '  Mixed Text, with Commas,  '
  character(len=*), parameter :: rep = repeat('ab', 3) // trim('cd   ') // adjustl('   ef')
  character(len=*), parameter :: right = adjustr('xy   ')
  integer, parameter :: p1 = index(base, 'with'), p2 = index(base, ',', back=.true.)
  integer, parameter :: p3 = scan(base, 'xyz'), p4 = scan(base, 'e', .true.)
  integer, parameter :: p5 = verify(base, ' '), p6 = verify(base, ' ,', back=.true.)
  integer, parameter :: p7 = len_trim(base), p8 = len(rep), p9 = iachar('~'), p10 = ichar(achar(7))
  character(len=*), parameter :: sub = base(p5:p6)
  character(len=1), parameter :: ch = achar(65 + 25)
  character(len=len_trim(base)) :: trimmed
  logical :: lx(4)
  logical, parameter :: eqs = 'abc' == 'abc  ', ltp = 'ab' < 'abc'
  character(len=3), parameter :: tbl(3) = (/ 'one', 'two', 'six' /)
  integer, parameter :: lens(3) = len_trim(tbl), where_w(3) = index(tbl, 'w')
  character(len=*), parameter :: cat2 = tbl(2)(2:3) // tbl(3)(:1) // ch
  character(len=8) :: v
  integer :: i, arr(p3:p4)
  character(len=10) :: s
  ! the same computations at run time
  character(len=40) :: b
  b = base
  lx = (/ lge('abc', 'abb'), lgt('a', 'a '), lle('Z', 'a'), llt('abc', 'abc') /)
  write(*,'(A,"|",I0,"|",A,"|",I0)') rep, p8, '[' // right // ']', len(right)
  write(*,'(8I4)') p1, p2, p3, p4, p5, p6, p7, p9
  write(*,'(8I4)') index(b, 'with'), index(b(1:28), ',', back=.true.), scan(b, 'xyz'), &
       scan(b(1:28), 'e', .true.), verify(b, ' '), verify(b(1:28), ' ,', back=.true.), len_trim(b), iachar('~')
  write(*,'(I0,1X,A,1X,I0)') p10, sub, len(sub)
  write(*,'(A,1X,I0)') ch, size(arr)
  write(*,'(4L2,2L2)') lx, eqs, ltp
  write(*,'(3I2,3I2)') lens, where_w
  write(*,'(A)') cat2
  trimmed = base
  write(*,'("[",A,"]",I3)') trimmed, len(trimmed)
  v = repeat('-', 3) // base(3:5)
  write(*,'(A)') v
  select case (ch)
  case (achar(90))
    write(*,'(A)') 'Z via constant'
  case default
    write(*,'(A)') 'wrong'
  end select
  s = 'abc'
  i = len(s(2:)) + len(base(3:)) + len(repeat(s, 2))
  write(*,'(I0)') i
end program folded_text
