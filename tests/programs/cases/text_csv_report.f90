module csv_mod
  implicit none
  integer, parameter :: maxf = 8
contains
  subroutine split_csv(line, fields, nf)
    character(len=*), intent(in) :: line
    character(len=*), intent(out) :: fields(:)
    integer, intent(out) :: nf
    integer :: i, start
    logical :: inq
    nf = 0
    start = 1
    inq = .false.
    fields = ' '
    do i = 1, len_trim(line) + 1
      if (i <= len_trim(line)) then
        if (line(i:i) == '"') inq = .not. inq
        if (line(i:i) /= ',' .or. inq) cycle
      end if
      nf = nf + 1
      if (nf > size(fields)) exit
      fields(nf) = strip_quotes(adjustl(line(start:i-1)))
      start = i + 1
    end do
  end subroutine
  function strip_quotes(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: l
    l = len_trim(s)
    if (l >= 2) then
      if (s(1:1) == '"' .and. s(l:l) == '"') then
        r = s(2:l-1)
        return
      end if
    end if
    r = s
  end function
  function fmt_money(x) result(s)
    real, intent(in) :: x
    character(len=16) :: s
    character(len=32) :: tmp
    write(tmp, '(F0.2)') x
    if (tmp(1:1) == '.') tmp = '0' // tmp
    if (tmp(1:2) == '-.') tmp = '-0' // tmp(2:)
    s = '$' // trim(tmp)
  end function
  pure integer function ndigits(n)
    integer, intent(in) :: n
    integer :: m
    m = abs(n)
    ndigits = 1
    if (n < 0) ndigits = 2
    do while (m >= 10)
      m = m / 10
      ndigits = ndigits + 1
    end do
  end function
end module csv_mod

program csv_report
  use csv_mod
  implicit none
  character(len=100) :: lines(5)
  character(len=20) :: f(maxf)
  integer :: i, j, nf, qty, ios
  real :: price, sum
  character(len=16) :: out

  lines(1) = 'item,qty,price'
  lines(2) = 'widget, 4, 2.50'
  lines(3) = '"bolt, large",10,0.05'
  lines(4) = 'gear,x,1.00'
  lines(5) = 'nut,,0.75'
  sum = 0
  do i = 1, 5
    call split_csv(lines(i), f, nf)
    write(*,'(I0,":",I0,":",8(1X,"[",A,"]"))') i, nf, (trim(f(j)), j = 1, nf)
    if (i == 1) cycle
    read(f(2), *, iostat=ios) qty
    if (ios /= 0) then
      write(*,'(3A)') 'skip ', trim(f(1)), ' (bad qty)'
      cycle
    end if
    read(f(3), *) price
    sum = sum + qty * price
    out = fmt_money(qty * price)
    write(*,'(A20,A10,I4)') f(1), trim(out), len_trim(out)
  end do
  write(*,'(A)') 'total ' // trim(fmt_money(sum))
  write(*,'(A)') fmt_money(-0.5)
  do i = -3, 3
    write(*,'(A,"|",I0)') itoa_rec(i*417), len(itoa_rec(i*417))
  end do
  write(*,'(A)') itoa_rec(0) // itoa_rec(2147483647)
contains
  recursive function itoa_rec(n) result(s)
    integer, intent(in) :: n
    character(len=ndigits(n)) :: s
    if (n < 0) then
      s = '-' // itoa_rec(-n)
    else if (n < 10) then
      s = achar(iachar('0') + n)
    else
      s = itoa_rec(n / 10) // achar(iachar('0') + mod(n, 10))
    end if
  end function
end program csv_report
