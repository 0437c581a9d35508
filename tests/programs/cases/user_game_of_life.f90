program game_of_life
  implicit none
  integer, parameter :: nr = 10, nc = 12
  logical :: board(nr, nc), next(nr, nc)
  integer :: neighbours(nr, nc), gen, i, di, dj
  character(len=nc) :: row
  integer :: pop(0:8)

  board = .false.
  board(2, 3:5) = .true.
  board(6:8, 8) = .true.
  board(5, 9) = .true.
  board(4, 2) = .true.
  board(3, 3) = .true.
  do gen = 0, 8
    pop(gen) = count(board)
    neighbours = 0
    do di = -1, 1
      do dj = -1, 1
        if (di == 0 .and. dj == 0) cycle
        neighbours = neighbours + merge(1, 0, cshift(cshift(board, di, 1), dj, 2))
      end do
    end do
    next = (board .and. (neighbours == 2 .or. neighbours == 3)) .or. (.not. board .and. neighbours == 3)
    board = next
  end do
  write (*, '(a, 9i4)') 'population ', pop
  do i = 1, nr
    row = ''
    call render(board(i, :), row)
    write (*, '(a)') row
  end do
  write (*, '(a, 2i4)') 'bounding rows ', first_true(any(board, dim=2)), last_true(any(board, dim=2))
  write (*, '(a, 12i2)') 'column counts ', count(board, dim=1)
contains
  subroutine render(cells, text)
    logical, intent(in) :: cells(:)
    character(len=*), intent(out) :: text
    integer :: j
    do j = 1, size(cells)
      text(j:j) = merge('#', '.', cells(j))
    end do
  end subroutine render
  integer function first_true(v)
    logical, intent(in) :: v(:)
    integer :: k(1)
    k = maxloc(merge(1, 0, v))
    first_true = k(1)
  end function first_true
  integer function last_true(v)
    logical, intent(in) :: v(:)
    integer :: j
    last_true = 0
    do j = size(v), 1, -1
      if (v(j)) then
        last_true = j
        exit
      end if
    end do
  end function last_true
end program game_of_life
