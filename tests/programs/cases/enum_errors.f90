program bad
  enumerator stray
  enum (1) small
    enumerator :: top = 127, over
    enumerator low = -1
    enumerator :: letter = 'a'
    integer :: i
  end enum large
  end enum
end program bad
