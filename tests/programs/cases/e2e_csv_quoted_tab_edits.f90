! A CSV-like table: quoted fields with doubled quotes, internal READs with
! IOSTAT, and a report positioned by T, TL, TR and X edits.
module csv_mod
  implicit none
  integer, parameter :: maxf = 10, flen = 24
contains
  ! split a line into fields; quoted fields may hold commas and doubled quotes
  subroutine split_line(line, fields, nf, ierr)
    character(len=*), intent(in) :: line
    character(len=flen), intent(out) :: fields(maxf)
    integer, intent(out) :: nf, ierr
    integer :: i, n, k
    logical :: inq
    character :: c
    fields = ' '
    nf = 1
    k = 0
    inq = .false.
    ierr = 0
    n = len_trim(line)
    i = 1
    do while (i <= n)
      c = line(i:i)
      if (inq) then
        if (c == '"') then
          if (i < n) then
            if (line(i+1:i+1) == '"') then
              k = k + 1
              fields(nf)(k:k) = '"'
              i = i + 2
              cycle
            end if
          end if
          inq = .false.
        else
          k = k + 1
          if (k <= flen) fields(nf)(k:k) = c
        end if
      else
        select case (c)
        case ('"')
          inq = .true.
        case (',')
          nf = nf + 1
          if (nf > maxf) then
            ierr = 2
            return
          end if
          k = 0
        case default
          if (k == 0 .and. c == ' ') then
            ! skip leading blanks
          else
            k = k + 1
            if (k <= flen) fields(nf)(k:k) = c
          end if
        end select
      end if
      i = i + 1
    end do
    if (inq) ierr = 1
  end subroutine split_line
end module csv_mod

program csvrep
  use csv_mod
  implicit none
  character(len=200) :: line
  character(len=flen) :: f(maxf)
  integer :: nf, ierr, ios, qty, nrec, nbad, lineno
  real :: price, total, grand
  character(len=flen) :: name
  grand = 0
  nrec = 0
  nbad = 0
  lineno = 0
  write(*, 100) 'Item', 'Qty', 'Price', 'Total'
100 format(A, T22, A, T30, A, TL5, 4X, 3X, A)
  write(*, '(A)') repeat('-', 44)
  do
    read(*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    lineno = lineno + 1
    if (line == ' ') cycle
    if (line(1:1) == '#') cycle
    call split_line(line, f, nf, ierr)
    if (ierr /= 0 .or. nf /= 3) then
      write(*, '(A,I0,A,I0,A,I0)') 'line ', lineno, ': bad fields ierr=', ierr, ' nf=', nf
      nbad = nbad + 1
      cycle
    end if
    name = f(1)
    read(f(2), *, iostat=ios) qty
    if (ios /= 0) then
      write(*, '(A,I0,A,A,A)') 'line ', lineno, ': bad qty "', trim(f(2)), '"'
      nbad = nbad + 1
      cycle
    end if
    read(f(3), '(F10.0)', iostat=ios) price
    if (ios /= 0) then
      write(*, '(A,I0,A,A,A)') 'line ', lineno, ': bad price "', trim(f(3)), '"'
      nbad = nbad + 1
      cycle
    end if
    total = qty * price
    grand = grand + total
    nrec = nrec + 1
    write(*, 200) trim(name), qty, price, total
200 format(A, T20, I5, 1X, F8.2, TR2, F10.2)
  end do
  write(*, '(A)') repeat('-', 44)
  write(*, '(I3, " records,", I2, " bad", T34, F10.2)') nrec, nbad, grand
  write(*, '(A, T10, "x", TL3, "yy", 3X, "z")') 'tabs'
end program csvrep
