module cells
  implicit none
  type cell
     integer(8) :: hits = 0
     character(len=3) :: id = '---'
     real :: w = 0.
  end type cell
contains
  character(len=8) function classify(k)
    integer(8), intent(in) :: k
    select case (k)
    case (:-4294967297_8)
       classify = 'tiny'
    case (-4294967296_8:-1_8)
       classify = 'negative'
    case (0_8)
       classify = 'zero'
    case (1_8:4294967295_8)
       classify = 'u32'
    case default
       classify = 'huge'
    end select
  end function classify
  character(len=6) function grade(c)
    character(*), intent(in) :: c
    select case (c)
    case ('a':'f', 'A':'F')
       grade = 'hexlet'
    case ('g':'m')
       grade = 'low'
    case ('zz':)
       grade = 'top'
    case ('n':'z')
       grade = 'high'
    case default
       grade = 'other'
    end select
  end function grade
end module cells
program int8_case_records
  use cells
  implicit none
  type(cell) :: g(4), h(4)
  integer(8) :: c8(3, 4), v8(6)
  character(len=3) :: names(5)
  character(len=1) :: bytes(16)
  integer :: i
  v8 = (/ -9000000000_8, -4294967296_8, -1_8, 0_8, 4294967295_8, 4294967296_8 /)
  do i = 1, 6
     print '(i22,1x,a)', v8(i), classify(v8(i))
  end do
  print '(6i12)', mod(v8, 7_8)
  print '(6i12)', modulo(v8, 7_8)
  print '(6i12)', modulo(v8, -1000000007_8)
  print '(6a7)', grade('b'), grade('G'), grade('hat'), grade('zz'), grade('zebra'), grade('0')
  c8 = reshape((/ (int(i, 8) * 1000000000_8 - 5000000000_8, i = 1, 12) /), (/ 3, 4 /))
  print '(4i14)', sum(c8, dim=1)
  print '(3i14)', sum(c8, dim=2, mask=c8 > 0_8)
  print '(2i14)', maxval(c8), product(c8(1, 1:2))
  print '(i4)', count(c8 < 0_8)
  do i = 1, 4
     g(i) = cell(int(i, 8) * 3000000000_8, achar(64 + i) // 'x' // achar(48 + i), 0.5 * i)
  end do
  h = cshift(g, 1)
  print '(4(i12,1x,a3,f5.1))', h
  h = eoshift(g, -2, cell(-1_8, 'nil', -1.))
  print '(4(i12,1x,a3,f5.1))', h
  names = (/ 'one', 'two', 'thr', 'fou', 'fiv' /)
  print '(5(a3,1x))', eoshift(names, 2, 'xxx')
  print '(5(a3,1x))', cshift(names, -1)
  bytes = transfer(g(2), bytes)
  print '(15z3.2)', (iachar(bytes(i)), i = 1, 11), (iachar(bytes(i)), i = 13, 16)
  h(1) = transfer(bytes, h(1))
  print '(i12,1x,a3,f5.1)', h(1)
  h(2) = transfer(transfer(g(3), bytes), g(3))
  print "(l2)", h(2)%hits == g(3)%hits .and. h(2)%id == g(3)%id
end program int8_case_records
